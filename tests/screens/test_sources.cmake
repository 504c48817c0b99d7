# The screens' tests, one list for the Linux build (tests/CMakeLists.txt) and for the Windows
# build under wine (tests/windows/CMakeLists.txt). main_menu_test runs its command lines
# through a POSIX shell script, so only the Linux build adds it.
set(VORNAK_SCREENS_TESTS
  screens/closing_test.cpp
  screens/title_test.cpp
  screens/ball/answers_test.cpp
  screens/ball/ask_loop_test.cpp
  screens/ball/ball_test.cpp
  screens/ball/classic_road_test.cpp
  screens/custom/custom_menu_test.cpp
  screens/custom/custom_road_test.cpp
  screens/responses/answer_encoding_test.cpp
  screens/responses/answer_reader_test.cpp
  screens/responses/responses_menu_test.cpp
  screens/responses/responses_roads_test.cpp
  screens/responses/save_round_trip_test.cpp
  screens/responses/saved_responses_test.cpp)
