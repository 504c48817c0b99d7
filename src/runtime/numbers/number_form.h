// The printed form of a number: sign place, at most 7 significant digits, one blank after.
#pragma once

#include <string>

#include "runtime/console.h"

namespace vornak {

// " 1 ", "-2.5 ", " .0001 ", " 1.2345E-04 ", " 1E+07 " ...
std::string number_text(float value);

// Prints number_text(value) as a printed item: on the next row first when it does not fit
// the rest of this one and the cursor is not in column 1.
void print_number(Console& console, float value, bool line_end);

}  // namespace vornak
