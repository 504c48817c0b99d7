// The parts of vornak --help that name this system's places and abilities. One declaration
// for every system; the build chooses the implementation (host/posix/help_notes.cpp or
// host/windows/help_notes.cpp). Each is whole lines of at most 80 columns.
#pragma once

#include <string_view>

namespace vornak {

// Where the settings are kept, ending in a line end.
std::string_view settings_help();
// The host's own keys, where screenshots go, ending in a line end.
std::string_view keys_help();
// What this system cannot do that another can (a paragraph), or nothing.
std::string_view missing_help();

}  // namespace vornak
