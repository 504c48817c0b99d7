// The PC character set (code page 437) and Unicode.
#pragma once

#include <cstdint>
#include <optional>

namespace vornak {

// The Unicode character code page 437 code `code` shows (0 shows as U+0000; the control
// codes 1..31 and 127 as their graphic characters).
char32_t cp437_to_unicode(std::uint8_t code);
// The code page 437 code of a Unicode character, if it has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

}  // namespace vornak
