// Floats to and from decimal text through the C library, in exactly the forms that
// <charconv> gives, for standard libraries that lack floating-point to_chars and from_chars.
// Neither depends on the C locale's decimal point.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace vornak {

// The text std::to_chars(double(value), scientific, 120) gives: "[-]d.<120 digits>e±xx",
// which for a finite float is its exact decimal expansion (none needs more than 112
// significant digits); "inf", "-inf", "nan" or "-nan" for the others.
std::string scientific_text(float value);

// What std::from_chars(first, last, value) does for a text that it reads to the end and
// that is no infinity or NaN: [-]digits[.digits][(e|E)[+|-]digits], with at least one digit
// before the exponent. Rounds to the nearest float and returns std::errc{}; a value that
// overflows, or that is not zero and rounds to zero, gives result_out_of_range, and any
// other text invalid_argument. `value` is set only on success.
std::errc read_decimal(std::string_view text, float& value);

}  // namespace vornak
