// The real keyboard's meanings: SDL key-downs and typed text to the program's key events.
#include "host/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornak::sdl_keys {
namespace {

// Checks the keyboard code at two levels. The plain functions are asked what one key with its
// modifiers means, or whether the host keeps it for itself. KeyTranslator is fed key-downs, text,
// key-ups and batch ends in the order a host would see them, and its events are then taken out one
// by one and compared as a sequence. Characters it refuses leave no event but a bell, which is
// counted apart from the events.
struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  std::uint16_t mod;
  KeyEvent expected;
};

// Num Lock comes in the modifier bits beside Shift and Ctrl, so a keypad row with 0 there means
// that it is off.
constexpr std::uint16_t kNum = KMOD_NUM;

// Each row must have a meaning at the key-down itself, without text; keys that wait for their text
// belong in KeyDownWaitsForText. The number in an event is the character's code or the function
// key's number, else 0. Ctrl with a letter gives the letter's place in the alphabet: C is 3, M is
// 13 and Z is 26. Ctrl+M therefore stays a character and does not become Enter, whereas Ctrl+[
// becomes the Esc key and not character 27.
const KeyCase kKeyCases[] = {
    {"Enter", SDLK_RETURN, 0, {Key::Enter, 0}},
    {"KeypadEnter", SDLK_KP_ENTER, kNum, {Key::Enter, 0}},
    {"ShiftEnter", SDLK_RETURN, KMOD_LSHIFT, {Key::Enter, 0}},
    {"CtrlEnterIsLineFeed", SDLK_RETURN, KMOD_LCTRL, {Key::Character, 10}},
    {"Esc", SDLK_ESCAPE, 0, {Key::Esc, 0}},
    {"Backspace", SDLK_BACKSPACE, 0, {Key::Backspace, 0}},
    {"Tab", SDLK_TAB, 0, {Key::Tab, 0}},
    {"ShiftTab", SDLK_TAB, KMOD_RSHIFT, {Key::ShiftTab, 0}},
    {"Left", SDLK_LEFT, 0, {Key::Left, 0}},
    {"Right", SDLK_RIGHT, 0, {Key::Right, 0}},
    {"Up", SDLK_UP, 0, {Key::Up, 0}},
    {"Down", SDLK_DOWN, 0, {Key::Down, 0}},
    {"CtrlUpIsUp", SDLK_UP, KMOD_LCTRL, {Key::Up, 0}},
    {"Home", SDLK_HOME, 0, {Key::Home, 0}},
    {"End", SDLK_END, 0, {Key::End, 0}},
    {"Insert", SDLK_INSERT, 0, {Key::Ins, 0}},
    {"Delete", SDLK_DELETE, 0, {Key::Del, 0}},
    {"PgUp", SDLK_PAGEUP, 0, {Key::PgUp, 0}},
    {"PgDn", SDLK_PAGEDOWN, 0, {Key::PgDn, 0}},
    {"CtrlLeft", SDLK_LEFT, KMOD_LCTRL, {Key::CtrlLeft, 0}},
    {"CtrlRight", SDLK_RIGHT, KMOD_RCTRL, {Key::CtrlRight, 0}},
    {"CtrlHome", SDLK_HOME, KMOD_LCTRL, {Key::CtrlHome, 0}},
    {"CtrlEnd", SDLK_END, KMOD_LCTRL, {Key::CtrlEnd, 0}},
    {"CtrlPgUp", SDLK_PAGEUP, KMOD_LCTRL, {Key::CtrlPgUp, 0}},
    {"CtrlPgDn", SDLK_PAGEDOWN, KMOD_LCTRL, {Key::CtrlPgDn, 0}},
    {"ShiftArrowIsArrow", SDLK_LEFT, KMOD_LSHIFT, {Key::Left, 0}},
    {"CapsLockDoesNotChangeKeys", SDLK_HOME, KMOD_CAPS, {Key::Home, 0}},
    {"F1", SDLK_F1, 0, {Key::Function, 1}},
    {"F10", SDLK_F10, 0, {Key::Function, 10}},
    {"F12", SDLK_F12, kNum, {Key::Function, 12}},
    {"ShiftF1", SDLK_F1, KMOD_LSHIFT, {Key::ModifiedFunction, 1}},
    {"CtrlF5", SDLK_F5, KMOD_RCTRL, {Key::ModifiedFunction, 5}},
    {"AltF12", SDLK_F12, KMOD_LALT, {Key::ModifiedFunction, 12}},
    {"AltLetter", SDLK_q, KMOD_LALT, {Key::AltCharacter, 'Q'}},
    {"AltShiftLetter", SDLK_z, KMOD_LALT | KMOD_LSHIFT, {Key::AltCharacter, 'Z'}},
    {"AltDigit", SDLK_7, KMOD_LALT, {Key::AltCharacter, '7'}},
    {"AltPunctuationTypesNothing", SDLK_COMMA, KMOD_LALT, {Key::Modifier, 0}},
    {"CtrlA", SDLK_a, KMOD_LCTRL, {Key::Character, 1}},
    {"CtrlC", SDLK_c, KMOD_LCTRL, {Key::Character, 3}},
    {"CtrlShiftC", SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, {Key::Character, 3}},
    {"CtrlM", SDLK_m, KMOD_RCTRL, {Key::Character, 13}},
    {"CtrlZ", SDLK_z, KMOD_LCTRL, {Key::Character, 26}},
    {"CtrlBackslash", SDLK_BACKSLASH, KMOD_LCTRL, {Key::Character, 28}},
    {"CtrlRightBracket", SDLK_RIGHTBRACKET, KMOD_LCTRL, {Key::Character, 29}},
    {"CtrlLeftBracketIsEsc", SDLK_LEFTBRACKET, KMOD_LCTRL, {Key::Esc, 0}},
    {"CtrlDigitTypesNothing", SDLK_1, KMOD_LCTRL, {Key::Modifier, 0}},
    {"CtrlAltLetterTypesNothing", SDLK_a, KMOD_LCTRL | KMOD_LALT, {Key::Modifier, 0}},
    {"CtrlBreak", SDLK_PAUSE, KMOD_LCTRL, {Key::Break, 0}},
    {"PauseAlone", SDLK_PAUSE, 0, {Key::Modifier, 0}},
    {"LeftShift", SDLK_LSHIFT, KMOD_LSHIFT, {Key::Modifier, 0}},
    {"RightShift", SDLK_RSHIFT, KMOD_RSHIFT, {Key::Modifier, 0}},
    {"LeftCtrl", SDLK_LCTRL, KMOD_LCTRL, {Key::Modifier, 0}},
    {"RightCtrl", SDLK_RCTRL, KMOD_RCTRL, {Key::Modifier, 0}},
    {"LeftAlt", SDLK_LALT, KMOD_LALT, {Key::Modifier, 0}},
    {"RightAlt", SDLK_RALT, KMOD_RALT, {Key::Modifier, 0}},
    {"Gui", SDLK_LGUI, KMOD_LGUI, {Key::Modifier, 0}},
    {"CapsLock", SDLK_CAPSLOCK, KMOD_CAPS, {Key::Modifier, 0}},
    {"NumLock", SDLK_NUMLOCKCLEAR, 0, {Key::Modifier, 0}},
    {"ScrollLock", SDLK_SCROLLLOCK, 0, {Key::Modifier, 0}},
    {"KeypadArrowWithoutNumLock", SDLK_KP_4, 0, {Key::Left, 0}},
    {"KeypadHomeWithoutNumLock", SDLK_KP_7, 0, {Key::Home, 0}},
    {"KeypadCtrlEndWithoutNumLock", SDLK_KP_1, KMOD_LCTRL, {Key::CtrlEnd, 0}},
    {"KeypadDelWithoutNumLock", SDLK_KP_PERIOD, 0, {Key::Del, 0}},
    {"KeypadInsWithoutNumLock", SDLK_KP_0, 0, {Key::Ins, 0}},
};

class KeyDown : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyDown, MeansItsKey) {
  const KeyCase& c = GetParam();
  KeyDownMeaning meaning = key_down_meaning(c.sym, c.mod);
  // Stops here when there is no event, since the next line dereferences it.
  ASSERT_TRUE(meaning.event.has_value());
  EXPECT_EQ(*meaning.event, c.expected);
}

TEST_P(KeyDown, TextRightAfterItIsTypedOnlyWithoutCtrlOrAlt) {
  // Alt+letter and Ctrl+digit do come with text on X11, which they must not type. Enter,
  // the arrows and the like come with none, so text right after them has no key of its own
  // (an input method, an on-screen keyboard) and is typed.
  const KeyCase& c = GetParam();
  KeyTranslator t;
  t.key_down(c.sym, c.mod);
  t.text_input("q");
  t.end_of_batch();
  EXPECT_EQ(t.take(), c.expected);
  // KMOD_CTRL covers both Ctrl keys, but only the left Alt is named, because the right one may be
  // AltGr, whose text counts. For AltLetter the "q" is swallowed and the next take is empty; for
  // ShiftF1 the "q" follows as a second event.
  if ((c.mod & (KMOD_CTRL | KMOD_LALT)) == 0) {
    EXPECT_EQ(t.take(), (KeyEvent{Key::Character, 'q'}));
  }
  EXPECT_EQ(t.take(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyDown, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // each name once, so a new row needs a unique name of that form.
                           return std::string(info.param.name);
                         });

// Which character a printable key types depends on the layout, so the key-down alone gives no
// event, with Shift or without. A keypad digit waits only while Num Lock is on; the table has the
// same key as Left when it is off. Keypad plus waits even without Num Lock.
TEST(KeyDownWaitsForText, PrintableKeysAndTheNumericKeypad) {
  for (SDL_Keycode sym : {SDLK_a, SDLK_SPACE, SDLK_1, SDLK_SLASH}) {
    EXPECT_EQ(key_down_meaning(sym, 0).event, std::nullopt) << sym;
    EXPECT_EQ(key_down_meaning(sym, KMOD_LSHIFT).event, std::nullopt) << sym;
  }
  EXPECT_EQ(key_down_meaning(SDLK_KP_4, kNum).event, std::nullopt);
  EXPECT_EQ(key_down_meaning(SDLK_KP_PLUS, 0).event, std::nullopt);
}

// Either Enter key works with either Alt, but Ctrl+Enter does not switch, as it types a line feed.
TEST(AltEnter, SwitchesFullScreenAndIsNotAKey) {
  EXPECT_TRUE(toggles_full_screen(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(toggles_full_screen(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(toggles_full_screen(SDLK_RETURN, 0));
  EXPECT_FALSE(toggles_full_screen(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(toggles_full_screen(SDLK_a, KMOD_LALT));
  // F11 alone too; held with a modifier it stays the program's function key.
  EXPECT_TRUE(toggles_full_screen(SDLK_F11, 0));
  // Num Lock is a state and not a held key, so it must not turn F11 into the program's key.
  EXPECT_TRUE(toggles_full_screen(SDLK_F11, KMOD_NUM));
  EXPECT_FALSE(toggles_full_screen(SDLK_F11, KMOD_LSHIFT));
  EXPECT_FALSE(toggles_full_screen(SDLK_F10, 0));
}

// Takes events until none is left. A last key that got no text may still be waiting for it, so
// such a test calls end_of_batch first.
std::vector<KeyEvent> drain(KeyTranslator& t) {
  std::vector<KeyEvent> out;
  while (auto k = t.take()) out.push_back(*k);
  return out;
}

// Takes the program's own code for a character, from code page 437, not Unicode: é is 0x82 here.
KeyEvent ch(std::uint8_t c) {
  return {Key::Character, c};
}

// The key-down names the key as h even with Shift; the capital comes from the text alone. Enter
// has its meaning at once and must still come out after the two letters.
TEST(Typing, CharactersComeFromTheTextInTheirOrder) {
  KeyTranslator t;
  t.key_down(SDLK_h, KMOD_LSHIFT);
  t.text_input("H");
  t.key_down(SDLK_i, 0);
  t.text_input("i");
  t.key_down(SDLK_RETURN, 0);
  t.end_of_batch();
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{ch('H'), ch('i'), {Key::Enter, 0}}));
}

// A held key sends key-downs with no key-up between them, and each one brings its own text.
TEST(Typing, RepeatedKeyDownsTypeAgain) {
  KeyTranslator t;
  for (int i = 0; i < 3; ++i) {
    t.key_down(SDLK_x, 0);
    t.text_input("x");
  }
  t.end_of_batch();
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{ch('x'), ch('x'), ch('x')}));
}

TEST(Typing, TextIsConvertedToCodePage437) {
  KeyTranslator t;
  t.text_input("é");         // a dead key or compose: text with no key-down of its own
  t.text_input("\xC2\xA3");  // £
  t.text_input("Ñ½");
  // é, £, Ñ and ½ in code page 437. The last two came in one call, so one text may give several
  // events.
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{ch(0x82), ch(0x9C), ch(0xA5), ch(0xAB)}));
  EXPECT_EQ(t.take_bells(), 0);
}

TEST(Typing, CharactersWithoutACodeRingTheBellAndTypeNothing) {
  KeyTranslator t;
  t.key_down(SDLK_e, 0);
  t.text_input("€a");
  t.text_input("\xE2\x98\xBA");  // ☺ is code 1, which would act as Ctrl+A
  t.text_input("\xFF");          // not UTF-8
  EXPECT_EQ(drain(t), std::vector<KeyEvent>{ch('a')});
  // One bell each for the €, the ☺ and the bad byte. The "a" behind the € is still typed, so a
  // refused character does not spoil the rest of its text. Taking the bells sets the count back to
  // 0.
  EXPECT_EQ(t.take_bells(), 3);
  EXPECT_EQ(t.take_bells(), 0);
}

TEST(Typing, AKeyThatTypesNothingStillWentDown) {
  // A dead key, or a key with no meaning: it ends pauses like a modifier.
  KeyTranslator t;
  t.key_down(SDLK_F13, 0);
  // Only the end of the batch shows that no text is coming; until then the key could still have
  // typed something.
  t.end_of_batch();
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{{Key::Modifier, 0}}));
}

// Alt+A swallows one text, its own. The "b" has a key-down of its own and is typed as usual.
TEST(Typing, TheTextOfAltLetterIsNotTyped) {
  KeyTranslator t;
  t.key_down(SDLK_a, KMOD_LALT);
  t.text_input("a");
  t.key_down(SDLK_b, 0);
  t.text_input("b");
  t.end_of_batch();
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{{Key::AltCharacter, 'A'}, ch('b')}));
}

// Here Alt+A gets no text before its batch ends, so its claim on one must end there and not pass
// on to the "b".
TEST(Typing, AnAltLetterWithoutTextDoesNotSwallowTheNextCharacter) {
  KeyTranslator t;
  t.key_down(SDLK_a, KMOD_LALT);
  t.end_of_batch();
  t.key_down(SDLK_b, 0);
  t.text_input("b");
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{{Key::AltCharacter, 'A'}, ch('b')}));
}

TEST(Typing, RightAltTypesWhatTheLayoutGivesIt) {
  // German layout: AltGr+Q types @.
  KeyTranslator t;
  // The text differs from the key's own letter, so the layout made it: "@" is typed and no Alt+Q
  // comes out.
  t.key_down(SDLK_q, KMOD_RALT);
  t.text_input("@");
  EXPECT_EQ(drain(t), std::vector<KeyEvent>{ch('@')});
}

TEST(Typing, RightAltWithTheKeysOwnLetterIsAltLetter) {
  // US layout: right Alt is just Alt.
  KeyTranslator t;
  t.key_down(SDLK_q, KMOD_RALT);
  // The text is just the key's own letter, so it is dropped and Alt+Q comes out. The 5 gets no
  // text at all, and the end of the batch settles it as Alt+5. With right Alt the key-down alone
  // therefore cannot decide.
  t.text_input("q");
  t.key_down(SDLK_5, KMOD_RALT);
  t.end_of_batch();
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{{Key::AltCharacter, 'Q'}, {Key::AltCharacter, '5'}}));
}

// Repeats are not merged: three key-downs give three events.
TEST(Typing, RepeatedModifiersAreModifiers) {
  KeyTranslator t;
  for (int i = 0; i < 3; ++i) t.key_down(SDLK_LSHIFT, KMOD_LSHIFT);
  t.end_of_batch();
  EXPECT_EQ(drain(t), std::vector<KeyEvent>(3, KeyEvent{Key::Modifier, 0}));
}

TEST(TextWithoutKeyDown, IsTypedInOrderWhateverKeyWentBefore) {
  // "Él está", Backspace, "á", Left, "ñ", as xdotool types it: the accented letters come as
  // text alone, each key with a key-down, its text and a key-up.
  KeyTranslator t;
  // One whole keystroke; a null text is for keys that type nothing. The batch ends only after the
  // last character, so the order must hold without any help from batch ends.
  const auto key = [&t](SDL_Keycode sym, const char* text) {
    t.key_down(sym, 0);
    if (text != nullptr) t.text_input(text);
    t.key_up();
  };
  key(SDLK_RETURN, nullptr);  // the Enter that brought the prompt
  t.text_input("É");
  key(SDLK_l, "l");
  key(SDLK_SPACE, " ");
  key(SDLK_e, "e");
  key(SDLK_s, "s");
  key(SDLK_t, "t");
  t.text_input("á");
  key(SDLK_BACKSPACE, nullptr);
  t.text_input("á");
  key(SDLK_LEFT, nullptr);
  t.text_input("ñ");
  t.end_of_batch();
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{{Key::Enter},
                                             ch(0x90),
                                             ch('l'),
                                             ch(' '),
                                             ch('e'),
                                             ch('s'),
                                             ch('t'),
                                             ch(0xA0),
                                             {Key::Backspace},
                                             ch(0xA0),
                                             {Key::Left},
                                             ch(0xA4)}));
}

// A key's claim on the text after it ends in three ways, each shown once. Alt+A's is used up by
// the "a", so "b" is typed; Ctrl+1's ends with the key-up, so "c" is typed; Alt+S's ends with the
// batch, so "d" is typed.
TEST(TextWithoutKeyDown, TextAfterAKeyUpIsNeverTheTextOfTheKeyBefore) {
  KeyTranslator t;
  t.key_down(SDLK_a, KMOD_LALT);  // Alt+A, whose own text "a" comes at once
  t.text_input("a");
  t.text_input("b");  // then text alone
  t.key_down(SDLK_1, KMOD_LCTRL);
  t.key_up();
  t.text_input("c");
  // The translator does not hold back the screenshot key by itself: key_down passes Alt+S on as a
  // key. Whoever keeps it from the program must call key_down_kept instead.
  t.key_down(SDLK_s, KMOD_LALT);
  t.end_of_batch();
  t.text_input("d");
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{{Key::AltCharacter, 'A'},
                                             ch('b'),
                                             {Key::Modifier},
                                             ch('c'),
                                             {Key::AltCharacter, 'S'},
                                             ch('d')}));
}

TEST(HostKeys, AreKeptFromTheProgramWithTheirText) {
  EXPECT_TRUE(takes_screenshot(SDLK_PRINTSCREEN, 0));
  EXPECT_TRUE(takes_screenshot(SDLK_PRINTSCREEN, KMOD_LSHIFT));
  EXPECT_TRUE(takes_screenshot(SDLK_s, KMOD_LALT));
  EXPECT_TRUE(takes_screenshot(SDLK_s, KMOD_LALT | KMOD_LSHIFT));
  EXPECT_FALSE(takes_screenshot(SDLK_s, 0));
  EXPECT_FALSE(takes_screenshot(SDLK_s, KMOD_RALT));  // AltGr+S types a letter of its own
  EXPECT_FALSE(takes_screenshot(SDLK_s, KMOD_LALT | KMOD_LCTRL));
  // Ctrl and Shift may each be the left or the right one, but both are needed, and Alt must not be
  // held.
  EXPECT_TRUE(pastes_clipboard(SDLK_v, KMOD_LCTRL | KMOD_LSHIFT));
  EXPECT_TRUE(pastes_clipboard(SDLK_v, KMOD_RCTRL | KMOD_RSHIFT));
  EXPECT_FALSE(pastes_clipboard(SDLK_v, KMOD_LCTRL));  // Ctrl+V is still the program's
  EXPECT_FALSE(pastes_clipboard(SDLK_v, KMOD_LSHIFT));
  EXPECT_FALSE(pastes_clipboard(SDLK_v, KMOD_LCTRL | KMOD_LSHIFT | KMOD_LALT));

  KeyTranslator t;
  // Makes no event, not even a modifier, yet still claims the next text: "s" is swallowed and "x"
  // is typed.
  t.key_down_kept();  // Alt+S
  t.text_input("s");
  t.text_input("x");
  EXPECT_EQ(drain(t), std::vector<KeyEvent>{ch('x')});
}

// "\r\n" is one Enter, and a lone "\n" or "\r" is one as well, so the two at the end give two. A
// tab becomes the Tab key and not a character. Everything is ready to take without an end of
// batch.
TEST(Paste, LinesBecomeEnterCharactersAsTyping) {
  KeyTranslator t;
  t.paste("Yes\r\nNo\nmaybe\rÉ\tb\n\n");
  EXPECT_EQ(drain(t), (std::vector<KeyEvent>{ch('Y'),
                                             ch('e'),
                                             ch('s'),
                                             {Key::Enter},
                                             ch('N'),
                                             ch('o'),
                                             {Key::Enter},
                                             ch('m'),
                                             ch('a'),
                                             ch('y'),
                                             ch('b'),
                                             ch('e'),
                                             {Key::Enter},
                                             ch(0x90),
                                             {Key::Tab},
                                             ch('b'),
                                             {Key::Enter},
                                             {Key::Enter}}));
  EXPECT_EQ(t.take_bells(), 0);
  t.paste("a€\x01\x7f\xff");  // what typing refuses, a paste refuses the same way
  EXPECT_EQ(drain(t), std::vector<KeyEvent>{ch('a')});
  // One bell for each refused character: the €, the codes 0x01 and 0x7F, and the byte 0xFF, which
  // is not UTF-8.
  EXPECT_EQ(t.take_bells(), 4);
}

TEST(Paste, TwelveLinesAreTwelveEnters) {
  std::string text;
  // The twelfth line ends in "\n" too, so its answer is also entered.
  for (int n = 1; n <= 12; ++n) text += "answer " + std::to_string(n) + "\n";
  KeyTranslator t;
  t.paste(text);
  int enters = 0;
  while (auto k = t.take()) enters += k->key == Key::Enter;
  EXPECT_EQ(enters, 12);
}

// Exactly kLongestPaste characters are typed and the last 10 are dropped. The cut rings once, not
// once for each lost character as refused ones do.
TEST(Paste, AHugeClipboardIsCutWithOneBell) {
  KeyTranslator t;
  t.paste(std::string(kLongestPaste + 10, 'z'));
  std::size_t typed = 0;
  while (t.take()) ++typed;
  EXPECT_EQ(typed, kLongestPaste);
  EXPECT_EQ(t.take_bells(), 1);
}

}  // namespace
}  // namespace vornak::sdl_keys
