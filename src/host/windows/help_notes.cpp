/*
 * Holds the Windows wording of the help as string literals, so the returned views stay valid for
 * the whole run and the caller frees nothing.
 */
#include "host/system/help_notes.h"

namespace vornak {

std::string_view settings_help() {
  // Only the written \n breaks a line, and each doubled backslash prints as one.
  return "Full screen, the window's size, the scaling, the volume, mute, speech and the\n"
         "calm picture are kept in %APPDATA%\\vornak\\vornak.conf; the options above\n"
         "change them for one run only.\n";
}

std::string_view keys_help() {
  return "Keys besides the program's own: Alt+Enter or F11 switches full screen;\n"
         "PrintScreen or Alt+S saves the picture in the Pictures folder's vornak folder;\n"
         "Ctrl+Shift+V types the clipboard, each line break an Enter, up to 64 KiB: the\n"
         "rest of a longer paste is left out and the bell rings once.\n";
}

std::string_view missing_help() {
  return "There is no speech on Windows: --speak is kept as a setting but says nothing.\n";
}

}  // namespace vornak
