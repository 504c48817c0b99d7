// Reading one number from a typed line.
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/input/text_item.h"

namespace vornak {

struct NumberItem {
  float value = 0;
  Terminator terminator;
  std::size_t next = 0;  // index of the terminator's character (the line's size at its end)
};

// Thrown by parse_number_item for a number that fails; the prompts catch it and ask again.
struct NumberItemError {
  enum class Kind : unsigned char { Overflow, TypeMismatch } kind;
  std::string_view message() const { return kind == Kind::Overflow ? "Overflow" : "Type mismatch"; }
};

// &H hexadecimal, &O or & octal (16-bit, signed), or a decimal number in which blanks and
// tabs are ignored, rounded once to single precision; then an optional type mark ! # % &.
NumberItem parse_number_item(std::string_view line, std::size_t start);

}  // namespace vornak
