# The helpers every test may use (tests/support/), one definition for the Linux build
# (tests/CMakeLists.txt) and for the Windows build under wine (tests/windows/CMakeLists.txt),
# with the one test main: GoogleTest's own, since no test needs anything set up before its
# cases run.
#   vornak_test_support_library(NAME SOURCE...)
# makes the library NAME of the helpers that need no POSIX system, and SOURCE..., the
# system's own.
#   vornak_test_uses_support(TARGET SUPPORT)
# builds the test target TARGET as its helpers' library SUPPORT is built, with the same
# precompiled headers.
get_filename_component(VORNAK_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# GoogleTest and the standard headers most tests include take a good part of each test
# file's compile time; they are compiled once, with the helpers' library, and every test
# target reuses that. The compiler takes the header only where it was built with the same
# flags, and -Winvalid-pch with -Werror makes any other case an error, never a silent slow
# path. Each file still includes all it uses: a build with VORNAK_TEST_PCH=OFF shows it.
option(VORNAK_TEST_PCH "Precompile GoogleTest and common standard headers for the tests" ON)
set(VORNAK_TEST_PCH_HEADERS
  <gtest/gtest.h>
  <algorithm> <array> <chrono> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <optional> <string> <string_view> <thread> <vector>)

function(vornak_test_support_library name)
  set(support ${VORNAK_TESTS_DIR}/support)
  add_library(${name} STATIC
    ${support}/picture_compare.cpp
    ${support}/png_reader.cpp
    ${support}/prompt_driver.cpp
    ${support}/screen_checks.cpp
    ${support}/screen_rig.cpp
    ${support}/screen_text.cpp
    ${support}/sim_run.cpp
    ${support}/temp_dir.cpp
    ${ARGN})
  target_include_directories(${name} PUBLIC ${VORNAK_TESTS_DIR})
  target_link_libraries(${name} PUBLIC vornak_core vornak_sim GTest::gtest GTest::gtest_main
    PRIVATE PNG::PNG)
  target_compile_definitions(${name} PUBLIC
    VORNAK_FIXTURES="${VORNAK_TESTS_DIR}/fixtures"
    VORNAK_REPLAY="$<TARGET_FILE:vornak-replay>"
    VORNAK_BINARY="$<TARGET_FILE:vornak>"
    VORNAK_VERSION="${PROJECT_VERSION}")
  if(VORNAK_TEST_PCH)
    target_precompile_headers(${name} PRIVATE ${VORNAK_TEST_PCH_HEADERS})
    # libstdc++ keeps GCC 12's false -Warray-bounds and -Wstringop-* reports on its own
    # std::string code quiet with diagnostic pragmas (GCC bug 105329 and its kin), and GCC 12
    # drops those pragmas from a precompiled header; the code compiled is the same.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PUBLIC
        -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    endif()
  endif()
endfunction()

function(vornak_test_uses_support target support)
  target_link_libraries(${target} PRIVATE ${support})
  if(VORNAK_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM ${support})
  endif()
endfunction()
