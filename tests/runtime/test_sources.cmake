# The runtime's tests, one list for the Linux build (tests/CMakeLists.txt) and for the
# Windows build under wine (tests/windows/CMakeLists.txt).
set(VORNAK_RUNTIME_TESTS
  runtime/timing_test.cpp
  runtime/input/line_editor_test.cpp
  runtime/input/line_input_test.cpp
  runtime/input/number_item_test.cpp
  runtime/input/text_item_test.cpp
  runtime/numbers/float_text_charconv_test.cpp
  runtime/numbers/float_text_test.cpp
  runtime/numbers/number_form_test.cpp
  runtime/screen/circle_test.cpp
  runtime/screen/display_test.cpp
  runtime/screen/drawing_colour_test.cpp
  runtime/screen/fill_test.cpp
  runtime/screen/font_cp437_test.cpp
  runtime/screen/font_test.cpp
  runtime/screen/palette_test.cpp
  runtime/screen/printed_text_test.cpp
  runtime/sound/music_parser_test.cpp
  runtime/sound/player_test.cpp
  runtime/sound/sound_play_test.cpp)
