// The runtime services' share of the program state: the host, the display, the
// keyboard buffer, the sound player and its settings, the random state and the fill queue.
#pragma once

#include "port/host.h"
#include "runtime/input/keyboard.h"
#include "runtime/numbers/random.h"
#include "runtime/screen/display.h"
#include "runtime/screen/fill_queue.h"
#include "runtime/sound/music_settings.h"
#include "runtime/sound/sound_player.h"

namespace vornak {

struct Console {
  explicit Console(Host& h) : host(h) { host.attach_sound(player); }
  ~Console() { host.detach_sound(player); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Host& host;
  Display display;
  KeyBuffer keys;
  SoundPlayer player;
  MusicSettings music;
  RandomState random;
  FillQueue fill_queue;

  // Shows the picture and blocks until `deadline` or an event (see Host::wait).
  void wait(Cycles deadline);
  // Lets the host show progress while the program computes.
  void present_while_busy();
  // Ends the program (throws ProgramEnd) once the user has asked for it through the host;
  // the waits and the busy present check this themselves.
  void end_if_requested() const;
  // Moves key-downs from the host into the keyboard buffer; returns how many went down
  // (modifier keys included, though they are not buffered).
  int collect_keys();
  // Passes pending beeps to the host.
  void flush_bells();
};

}  // namespace vornak
