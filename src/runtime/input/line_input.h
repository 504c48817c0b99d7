// Edited line input: the prompts, and the rules that turn a typed line into an item.
#pragma once

#include <string>
#include <string_view>

#include "runtime/console.h"
#include "runtime/input/line_editor.h"
#include "runtime/input/number_item.h"
#include "runtime/input/text_item.h"
#include "runtime/numbers/number_form.h"

namespace vornak {

// Each byte "a".."z" becomes "A".."Z"; every other byte stays as it is.
std::string upper_case(std::string_view text);

// Lets the user edit one line starting at the cursor (just after the "? " mark) until Enter,
// then ends the line from the row the cursor stood on. `wait` is reported to the host once,
// when the editor starts waiting for keys. Break raises RunFailure(Break) after printing
// "*Break*" behind the typed text.
std::string edit_line(Console& console, const InputWait& wait);

// Prints the prompt and "? ", reads one line, and asks again ("Redo from start") until the
// line holds exactly one item of the kind wanted. Neither passes a bad line to its caller.
std::string input_text(Console& console, std::string_view prompt);
float input_number(Console& console, std::string_view prompt);

}  // namespace vornak
