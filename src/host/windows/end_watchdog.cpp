// On Windows SDL turns Ctrl+C into the end of the program itself, and no call of the window
// waits for ever on a display that went away: the watchdog has nothing to watch.
#include "host/system/end_watchdog.h"

namespace vornak {

EndWatchdog::EndWatchdog() = default;
EndWatchdog::~EndWatchdog() = default;

void EndWatchdog::on_signal(std::function<void()>) {}

void EndWatchdog::start_countdown() {}

void EndWatchdog::watch() {}

}  // namespace vornak
