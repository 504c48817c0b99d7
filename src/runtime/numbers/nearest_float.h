// The last step of reading a decimal: one declaration, two implementations, and the build
// chooses. nearest_float_strtof.cpp goes through the C library's strtof, for standard
// libraries without a floating-point from_chars (emscripten's); nearest_float_charconv.cpp
// through std::from_chars, where the C library's strtof rounds wrongly (mingw-w64's gives
// FLT_MIN for a subnormal).
#pragma once

#include <string>

namespace vornak {

// The float nearest to `text`, which is "DIGITSeEXPONENT" (decimal digits, 'e', an optional
// '-' and decimal digits), ties to even; infinity or 0 when the value is out of the float
// range (an infinity, or 0 for a value that is not 0).
float nearest_float(const std::string& text);

}  // namespace vornak
