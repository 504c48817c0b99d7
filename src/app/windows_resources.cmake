# The programs' Windows resources (included by src/app/CMakeLists.txt when building for
# Windows): the icon, drawn at build time from data/vornak.svg at the sizes Explorer asks
# for; the version information, from project() and the LICENSE's copyright line, with the
# homepage (the cache setting VORNAK_HOMEPAGE) only when one is set; and vornak.exe's
# manifest (vornak.manifest).
enable_language(RC)

# The packer runs on the build machine, so a cross-build makes it with that machine's compiler.
set(ico_pack_source ${PROJECT_SOURCE_DIR}/tools/gen/ico_pack.cpp)
if(CMAKE_CROSSCOMPILING)
  find_program(VORNAK_BUILD_CXX NAMES c++ g++ clang++ REQUIRED)
  set(VORNAK_ICO_PACK ${CMAKE_BINARY_DIR}/ico_pack)
  add_custom_command(
    OUTPUT ${VORNAK_ICO_PACK}
    COMMAND ${VORNAK_BUILD_CXX} -std=c++20 -O1 ${ico_pack_source} -o ${VORNAK_ICO_PACK}
    DEPENDS ${ico_pack_source}
    COMMENT "Building the icon packer for the build machine")
else()
  add_executable(ico_pack ${ico_pack_source})
  set(VORNAK_ICO_PACK ico_pack)
endif()

find_program(VORNAK_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_dir ${CMAKE_BINARY_DIR}/generated/windows)
set(VORNAK_ICO ${icon_dir}/vornak.ico)
set(icon_pictures)
set(draw_icons COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir})
foreach(size 16 32 48 256)
  list(APPEND draw_icons COMMAND ${VORNAK_RSVG_CONVERT} -w ${size} -h ${size}
       -o ${icon_dir}/icon-${size}.png ${PROJECT_SOURCE_DIR}/data/vornak.svg)
  list(APPEND icon_pictures ${icon_dir}/icon-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${VORNAK_ICO}
  ${draw_icons}
  COMMAND ${VORNAK_ICO_PACK} ${VORNAK_ICO} ${icon_pictures}
  DEPENDS ${VORNAK_ICO_PACK} ${PROJECT_SOURCE_DIR}/data/vornak.svg
  COMMENT "Drawing the Windows icon")

# Resource strings: a double quote is written twice.
macro(vornak_rc_string out text)
  string(REPLACE "\"" "\"\"" ${out} "${text}")
endmacro()
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
vornak_rc_string(VORNAK_RC_COPYRIGHT "${copyright}")
set(VORNAK_RC_OPTIONAL "")
if(NOT VORNAK_HOMEPAGE STREQUAL "")
  vornak_rc_string(homepage "${VORNAK_HOMEPAGE}")
  set(VORNAK_RC_OPTIONAL "      VALUE \"Comments\", \"${homepage}\"\n")
endif()
# project(VERSION 1.0) leaves the patch number empty.
set(VORNAK_RC_MINOR 0${PROJECT_VERSION_MINOR})
set(VORNAK_RC_PATCH 0${PROJECT_VERSION_PATCH})
math(EXPR VORNAK_RC_MINOR "${VORNAK_RC_MINOR}")
math(EXPR VORNAK_RC_PATCH "${VORNAK_RC_PATCH}")
set(VORNAK_RC_ICON ${VORNAK_ICO})

# One resource file per program, each naming itself.
foreach(entry "vornak;Devor Vornak" "vornak-replay;Devor Vornak on a simulated host, in virtual time")
  list(GET entry 0 VORNAK_RC_NAME)
  list(GET entry 1 VORNAK_RC_DESCRIPTION)
  set(VORNAK_RC_FILE ${VORNAK_RC_NAME}.exe)
  # The window program's manifest (1 = the manifest Windows reads when it starts the process,
  # 24 = RT_MANIFEST).
  set(VORNAK_RC_MANIFEST "")
  if(VORNAK_RC_NAME STREQUAL "vornak")
    set(VORNAK_RC_MANIFEST "\n// Drawn pixel for pixel: no stretching on a scaled display.\n1 24 \"${CMAKE_CURRENT_LIST_DIR}/vornak.manifest\"\n")
  endif()
  set(rc ${icon_dir}/${VORNAK_RC_NAME}.rc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows_resources.rc.in ${rc} @ONLY)
  target_sources(${VORNAK_RC_NAME} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
                              "${VORNAK_ICO};${CMAKE_CURRENT_LIST_DIR}/vornak.manifest")
endforeach()
