// Writing key scripts: the spelling parse_key_script() reads back as the same keys.
#pragma once

#include <string>
#include <vector>

#include "port/host.h"

namespace vornak {

// One key as a script writes it inside a line: "a", "{{", "{Enter}", "{Ctrl+C}", "{Alt+Q}"...
// A line's first key is written so that the line is neither a comment nor a timing.
std::string key_text(const KeyEvent& key, bool first_in_line);

// A line of keys: typed, then Enter when `enter`, else ending in {NoEnter}.
std::string keys_line(const std::vector<KeyEvent>& keys, bool enter);

// "@at SECONDS", read back as exactly `time`.
std::string at_line(Cycles time);

// The first line of a recorded script: the time of day at start.
std::string clock_line(const TimeOfDay& time);

}  // namespace vornak
