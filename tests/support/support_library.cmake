# The helpers every test may use (tests/support/), one definition for the Linux build
# (tests/CMakeLists.txt) and for the Windows build under wine (tests/windows/CMakeLists.txt),
# with the one test main: GoogleTest's own, since no test needs anything set up before its
# cases run.
#   vornak_test_support_library(NAME SOURCE...)
# makes the library NAME of the helpers that need no POSIX system, and SOURCE..., the
# system's own.
get_filename_component(VORNAK_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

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
endfunction()
