// vornak in a web page: the page's script (src/host/web/page/page.js) calls this once per
// run, after the start key, and awaits it; the waits inside suspend into the browser.
#include <emscripten.h>

#include "host/web/web_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"

extern "C" EMSCRIPTEN_KEEPALIVE int vornak_web_run() {
  vornak::WebHost host;
  return vornak::run_program(host, vornak::TitleScreen);
}
