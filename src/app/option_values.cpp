/*
 * Turns the text of options and settings into checked values and back. Each reader returns a value
 * it accepts or throws BadValue, whose text names only the form expected, so that a caller can put
 * its own words around it, as parse_settings does with "(expected ...)". Plain numbers and the
 * sides of a window both go through whole_number.
 */
#include "app/option_values.h"

#include <array>
#include <charconv>
#include <optional>

namespace vornak {
namespace {

struct ScalingName {
  Scaling scaling;
  std::string_view name;
};
constexpr std::array kScalingNames = {ScalingName{Scaling::Sharp, "sharp"},
                                      ScalingName{Scaling::Integer, "integer"},
                                      ScalingName{Scaling::Nearest, "nearest"}};

// Digits only: no sign, no blanks, no leading '+'.
std::optional<int> whole_number(std::string_view text) {
  // Nine digits at most: the largest, 999999999, fits a 32-bit int, so the conversion cannot
  // overflow.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and accepts a leading '-', so "12a" is
  // refused by `end` and "-0" by its front.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-') {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int number_value(std::string_view text, int low, int high) {
  const auto value = whole_number(text);
  if (!value || *value < low || *value > high) {
    throw BadValue("a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return *value;
}

WindowSize window_value(std::string_view text) {
  const auto x = text.find('x');
  const auto side = [&](std::string_view part) {
    const auto value = whole_number(part);
    if (!value || *value < kSmallestWindowSide || *value > kLargestWindowSide) {
      throw BadValue("WIDTHxHEIGHT, each from " + std::to_string(kSmallestWindowSide) + " to " +
                     std::to_string(kLargestWindowSide) + ", such as 1280x960");
    }
    return *value;
  };
  // This must come before the split: with no 'x', x + 1 wraps to 0 and both substr calls give the
  // whole text, so "640" would pass as 640x640.
  if (x == std::string_view::npos) side("");
  return {side(text.substr(0, x)), side(text.substr(x + 1))};
}

std::string window_text(WindowSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

Scaling scaling_value(std::string_view text) {
  for (const auto& entry : kScalingNames) {
    if (entry.name == text) return entry.scaling;
  }
  throw BadValue("sharp, integer or nearest");
}

std::string_view scaling_text(Scaling scaling) {
  for (const auto& entry : kScalingNames) {
    if (entry.scaling == scaling) return entry.name;
  }
  // A value that is not in the table is written as "sharp", which scaling_value can read back.
  return kScalingNames.front().name;
}

bool yes_no_value(std::string_view text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  throw BadValue("yes or no");
}

std::string_view yes_no_text(bool value) {
  return value ? "yes" : "no";
}

}  // namespace vornak
