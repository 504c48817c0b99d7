# Sources made at build time, never kept in git: the code page 437 glyphs (from Debian's
# console-setup-linux VGA fonts) and, for the window, its icon (from data/vornak.svg).
# Sets VORNAK_FONT_SOURCE (compiled into the runtime), and makes the library
# vornak_window_icon where there is a window.

set(VORNAK_FONT_DIR "/usr/share/consolefonts" CACHE PATH "Where Uni2-VGA8/16.psf.gz live")
if(CMAKE_CROSSCOMPILING)
  # The tool runs on the build machine, so it is built with that machine's compiler.
  find_program(VORNAK_BUILD_CXX NAMES c++ g++ clang++ REQUIRED)
  set(VORNAK_FONT_GEN ${CMAKE_BINARY_DIR}/font_gen)
  set(font_gen_sources ${PROJECT_SOURCE_DIR}/tools/gen/font_gen.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/cp437/cp437.cpp)
  add_custom_command(
    OUTPUT ${VORNAK_FONT_GEN}
    COMMAND ${VORNAK_BUILD_CXX} -std=c++20 -O1 -I${CMAKE_CURRENT_SOURCE_DIR} ${font_gen_sources}
            -lz -o ${VORNAK_FONT_GEN}
    DEPENDS ${font_gen_sources} ${CMAKE_CURRENT_SOURCE_DIR}/cp437/cp437.h
    COMMENT "Building the glyph tool for the build machine")
else()
  add_executable(font_gen ${PROJECT_SOURCE_DIR}/tools/gen/font_gen.cpp)
  target_link_libraries(font_gen PRIVATE vornak_cp437 ZLIB::ZLIB)
  set(VORNAK_FONT_GEN font_gen)
endif()
set(VORNAK_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font_data.cpp)
add_custom_command(
  OUTPUT ${VORNAK_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${VORNAK_FONT_GEN} ${VORNAK_FONT_DIR}/Uni2-VGA8.psf.gz
          ${VORNAK_FONT_DIR}/Uni2-VGA16.psf.gz ${VORNAK_FONT_SOURCE}
  DEPENDS ${VORNAK_FONT_GEN} ${VORNAK_FONT_DIR}/Uni2-VGA8.psf.gz
          ${VORNAK_FONT_DIR}/Uni2-VGA16.psf.gz
  COMMENT "Generating the code page 437 glyphs")

if(NOT EMSCRIPTEN)
  # The window's icon: data/vornak.svg rendered at 64 x 64 and packed into a source.
  find_program(VORNAK_RSVG_CONVERT rsvg-convert REQUIRED)
  if(CMAKE_CROSSCOMPILING)
    # Run on the build machine, so built with its compiler and its own libpng.
    set(VORNAK_ICON_GEN ${CMAKE_BINARY_DIR}/icon_gen)
    add_custom_command(
      OUTPUT ${VORNAK_ICON_GEN}
      COMMAND ${VORNAK_BUILD_CXX} -std=c++20 -O1 ${PROJECT_SOURCE_DIR}/tools/gen/icon_gen.cpp
              -lpng -o ${VORNAK_ICON_GEN}
      DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen/icon_gen.cpp
      COMMENT "Building the icon tool for the build machine")
  else()
    add_executable(icon_gen ${PROJECT_SOURCE_DIR}/tools/gen/icon_gen.cpp)
    target_link_libraries(icon_gen PRIVATE PNG::PNG)
    set(VORNAK_ICON_GEN icon_gen)
  endif()
  set(VORNAK_ICON_PNG ${CMAKE_BINARY_DIR}/generated/window_icon.png)
  set(VORNAK_ICON_SOURCE ${CMAKE_BINARY_DIR}/generated/window_icon_data.cpp)
  add_custom_command(
    OUTPUT ${VORNAK_ICON_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${VORNAK_RSVG_CONVERT} -w 64 -h 64 -o ${VORNAK_ICON_PNG}
            ${PROJECT_SOURCE_DIR}/data/vornak.svg
    COMMAND ${VORNAK_ICON_GEN} ${VORNAK_ICON_PNG} ${VORNAK_ICON_SOURCE}
    DEPENDS ${VORNAK_ICON_GEN} ${PROJECT_SOURCE_DIR}/data/vornak.svg
    COMMENT "Rendering the window's icon")
  add_library(vornak_window_icon STATIC ${VORNAK_ICON_SOURCE})
  target_include_directories(vornak_window_icon PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
