// vornak in a web page: the page's script (src/host/web/page/page.js) calls this once per
// run, after the start key, and awaits it; the waits inside suspend into the browser.
#include <emscripten.h>

#include "flow/program_end.h"
#include "host/web/web_host.h"

extern "C" EMSCRIPTEN_KEEPALIVE int vornak_web_run() {
  vornak::WebHost host;
  return vornak::run_program(host);
}
