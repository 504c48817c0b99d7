// The PC character set (code page 437), Unicode, and the UTF-8 that hosts receive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornak {

// The Unicode character code page 437 code `code` shows (0 shows as U+0000; the control
// codes 1..31 and 127 as their graphic characters).
char32_t cp437_to_unicode(std::uint8_t code);
// The code page 437 code of a Unicode character, if it has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// The code page 437 byte a typed character types. Codes below 32 and 127 are left out: the
// line editor reads them as control keys, so typing ☺ must not act as Ctrl+A.
std::optional<std::uint8_t> typed_code(char32_t ch);

// Code page 437 text as UTF-8, each byte the character it shows.
std::string utf8_from_cp437(std::string_view text);

// One character of UTF-8 text: its code point and where the next one starts. Bytes that are
// no character give U+FFFD and `valid` false: a malformed sequence resumes at the next byte,
// an overlong form or a surrogate after its whole length.
struct Utf8Character {
  char32_t code_point;
  std::size_t next;
  bool valid;
};
// Decodes the character at `at` (< text.size()).
Utf8Character decode_utf8(std::string_view text, std::size_t at);

}  // namespace vornak
