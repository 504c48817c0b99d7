/*
 * Supplies this platform's help wording as views of string literals, which stay valid for the
 * whole run.
 */
#include "host/system/help_notes.h"

namespace vornak {

std::string_view settings_help() {
  return "Full screen, the window's size, the scaling, the volume, mute, speech and the\n"
         "calm picture are kept in $XDG_CONFIG_HOME/vornak/vornak.conf (else\n"
         "~/.config/vornak/vornak.conf); the options above change them for one run only.\n";
}

std::string_view keys_help() {
  // Adjacent literals join into one string, so each printed line must carry its own line break.
  return "Keys besides the program's own: Alt+Enter or F11 switches full screen;\n"
         "PrintScreen or Alt+S saves the picture in $XDG_PICTURES_DIR/vornak (else\n"
         "~/Pictures/vornak); Ctrl+Shift+V types the clipboard and the middle mouse\n"
         "button the selection, each line break an Enter, up to 64 KiB: the rest of a\n"
         "longer paste is left out and the bell rings once.\n";
}

// The view is empty, so a caller gets no text here.
std::string_view missing_help() {
  return {};
}

}  // namespace vornak
