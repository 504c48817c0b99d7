// The values the command line and the settings file both give, written and read the same way
// in both places.
#pragma once

#include <string>
#include <string_view>

#include "app/option_parser.h"  // BadValue
#include "host/sdl/sdl_options.h"

namespace vornak {

inline constexpr int kLargestWindowSide = 16'384;
inline constexpr int kSmallestWindowSide = 64;
inline constexpr int kLargestScale = 8;

// "WIDTHxHEIGHT", each side from 64 to 16384.
WindowSize window_value(std::string_view text);
std::string window_text(WindowSize size);

// A whole number from `low` to `high`.
int number_value(std::string_view text, int low, int high);

// "sharp", "integer" or "nearest".
Scaling scaling_value(std::string_view text);
std::string_view scaling_text(Scaling scaling);

// "yes" or "no".
bool yes_no_value(std::string_view text);
std::string_view yes_no_text(bool value);

}  // namespace vornak
