// Edited line input: prompts, the line editor, the text and number item rules,
// upper_case and print_number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "presentation/console.h"

namespace vornak {

inline constexpr std::size_t kMaxLineLength = 255;

// Kind of the character that follows an item once blanks are skipped.
struct Terminator {
  enum class Kind : unsigned char { EndOfLine, Comma, Other } kind = Kind::EndOfLine;
  char character = 0;  // for Comma and Other
};

struct TextItem {
  std::string item;
  Terminator terminator;
  std::size_t next = 0;
};

struct NumberItem {
  float value = 0;
  Terminator terminator;
  std::size_t next = 0;
};

TextItem parse_text_item(std::string_view line, std::size_t start);
// Raises RunFailure(Overflow) or RunFailure(IllegalFunctionCall ...) -- see line_input.cpp;
// "Type mismatch" is reported through NumberItemError.
NumberItem parse_number_item(std::string_view line, std::size_t start);

// Thrown by parse_number_item for a number item that fails; never escapes the prompts.
struct NumberItemError {
  enum class Kind : unsigned char { Overflow, TypeMismatch } kind;
  std::string_view message() const {
    return kind == Kind::Overflow ? "Overflow" : "Type mismatch";
  }
};

std::string upper_case(std::string_view text);

// The printed form of a number: " 1 ", "-2.5 ", " 1E+07 " ...
std::string number_text(float value);
void print_number(Console& console, float value, bool line_end);

// Lets the user edit one line at the cursor (after the "? " mark) and returns it once
// Enter is pressed; handles break.
std::string edit_line(Console& console);

std::string input_text(Console& console, std::string_view prompt);
float input_number(Console& console, std::string_view prompt);

}  // namespace vornak
