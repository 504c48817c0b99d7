// The port: everything the portable core needs from the outside world.
// Written from what the program needs, not from what any platform offers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vornak {

// All time is counted in cycles of the 1,193,180 Hz timer. The sound tick and the
// system clock tick are whole numbers of cycles, so there is no drift anywhere.
using Cycles = std::int64_t;
inline constexpr Cycles kTimerHz = 1'193'180;
inline constexpr Cycles kSoundTickCycles = 2'048;   // 582.6 Hz
inline constexpr Cycles kClockTickCycles = 65'536;  // 18.2065 Hz, exactly 32 sound ticks
inline constexpr Cycles kForever = INT64_MAX;

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// What a key-down means to the program. Typed characters arrive as Character with their
// code page 437 byte; Ctrl+letter arrives as Character with its control code (Ctrl+A = 1,
// ... Ctrl+Z = 26, Ctrl+\ = 28, Ctrl+] = 29), which the line editor interprets.
enum class Key : std::uint8_t {
  Character,
  Enter,
  Esc,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Ins,
  Del,
  PgUp,
  PgDn,
  CtrlLeft,
  CtrlRight,
  CtrlHome,
  CtrlEnd,
  CtrlPgUp,
  CtrlPgDn,
  ShiftTab,
  Function,          // F1..F12 alone; `character` holds 1..12
  ModifiedFunction,  // F1..F12 held with Shift, Ctrl or Alt
  AltCharacter,      // Alt with a letter or a digit
  Modifier,          // Shift, Ctrl, Alt or a lock key alone: ends pauses, types nothing
  Break,             // Ctrl+Break
};

struct KeyEvent {
  Key key = Key::Character;
  std::uint8_t character = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A colour as three 6-bit levels (0..63).
struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

enum class CursorShape : std::uint8_t { None, Underline, LowerHalf };

// The editing cursor, drawn by the presenter over the picture (never into it).
struct CursorOverlay {
  CursorShape shape = CursorShape::None;
  int x = 0, y = 0;           // top-left pixel of the cell
  int width = 8, height = 8;  // the cell
  std::uint8_t attribute = 0;
};

// A view of the display for presenting: attribute grid plus the mapping in force.
struct Frame {
  int mode = 0;  // 0 = the start-up display, else 1, 2 or 12
  int width = 0, height = 0;
  std::span<const std::uint8_t> pixels;  // width * height attributes, row by row
  std::array<Rgb6, 16> colours{};        // attribute -> colour
  Rgb6 border{};
  CursorOverlay cursor{};
  std::uint64_t version = 0;  // changes whenever pixels or colours change
};

// What the program is waiting for when it starts to wait for typed input.
struct InputWait {
  enum class Kind : std::uint8_t { Prompt, AnyKey } kind = Kind::Prompt;
  int row = 0, column = 0;       // where the prompt text begins (Prompt only)
  std::string_view prompt = {};  // the prompt text (Prompt only)
  // What the program printed since it last waited for typed input (menus, lists, answers,
  // messages), the prompt not included: code page 437, each line end a '\n'.
  std::string_view printed = {};
};

// One entry of the tone speaker's queue: a tone, a pause, or the short gap between notes.
struct SoundEntry {
  std::uint32_t frequency = 0;  // whole hertz; 0 = silence
  std::uint16_t duration = 0;   // ticks, 1..65535
  bool counts = false;          // a tone or a pause counts; an articulation gap does not
  friend bool operator==(const SoundEntry&, const SoundEntry&) = default;
};

// Told about each entry as the speaker starts it (the replay's sound log). Called on the
// thread that advanced the speaker.
class SoundEntryListener {
 public:
  virtual ~SoundEntryListener() = default;
  virtual void entry_started(const SoundEntry& entry) = 0;
};

// The tone speaker's tick source calls this once per sound tick.
class SoundTickSink {
 public:
  virtual ~SoundTickSink() = default;
  // Advances the player by one sound tick; returns the frequency now to sound (0 = silent).
  // Called from the host's tick source, possibly on another thread.
  virtual std::uint32_t sound_tick() = 0;
  // The frequency the speaker should sound right now, without advancing.
  virtual std::uint32_t sounding_frequency() const = 0;
  // False while ticks change nothing (an idle player); a tick source may then rest until
  // it is nudged, and only the program can make it active again.
  virtual bool active() const = 0;
  // Tells `listener` of every entry started from now on; nullptr stops that. The listener
  // must outlive the sink or be replaced first.
  virtual void set_listener(SoundEntryListener* listener) = 0;
};

struct CommandResult {
  enum class Status : std::uint8_t { Ran, CannotStart, NoMemory } status = Status::Ran;
  std::string output;  // everything the command printed, stdout and stderr in order
  // The command cleared the screen (the interpreter's own "cls"), before its output.
  bool cleared_screen = false;
};

// What can go wrong with a file, in the program's own few kinds.
enum class FileFault : std::uint8_t {
  NotFound,     // no such file
  Access,       // refused, read-only disk or folder, not a plain file, or the reading failed
  Sharing,      // locked or busy
  ReadOnly,     // a file the user may not write (its permissions, a read-only attribute)
  DiskFull,     // no room left, or the file grew past its limit
  OutOfMemory,  // too little memory to go on
};

// Thrown by the file service and its readers.
struct FileError {
  FileFault fault;
};

// A file being read, a piece at a time.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Fills the front of `buffer` with the next bytes and says how many; 0 at the end.
  virtual std::size_t read_some(std::span<char> buffer) = 0;
};

// The files of the program's own folder, named without any folder.
class FileService {
 public:
  virtual ~FileService() = default;
  // Opens the file for reading. A file system that tells letter cases apart also finds the
  // name in other cases ("ANSW.DAT") when the exact one is missing. A directory, a device or
  // a pipe of that name is refused (Access).
  virtual std::unique_ptr<FileReader> open_for_reading(std::string_view name) = 0;
  // Replaces the file's whole content with `content`, creating it if need be. Atomic: on any
  // failure the old file is left as it was. Only a regular file is replaced (through a link,
  // the regular file it names): anything else of that name is refused (Access), and so is a
  // file the user may not write (ReadOnly). A temporary file of the save never outlives it,
  // not even a crash for long: the next save removes those whose process has gone.
  virtual void replace(std::string_view name, std::string_view content) = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Timer cycles since the program started.
  virtual Cycles now() = 0;
  // The time of day now.
  virtual TimeOfDay time_of_day() = 0;

  // Shows `frame` (when it changed) and blocks until `deadline` or until something happens:
  // a key went down, the sound player advanced a tick while music plays, or the user asked
  // the program to end. May return early for no reason; callers loop.
  virtual void wait(const Frame& frame, Cycles deadline) = 0;

  // True once the user has asked the program to end (closed the window, sent a signal);
  // the program then ends as end_program does. Checked after every wait, busy present and
  // command, and after reading the answers file (a host may cut a long read short for it).
  virtual bool end_requested() const = 0;

  // Shows `frame` if it changed and it is time for a new picture; never blocks. Called while
  // the program computes so that long drawings stay visible and events keep flowing.
  virtual void present_while_busy(const Frame& frame) = 0;

  // The next key-down not yet taken, in the order they went down.
  virtual std::optional<KeyEvent> take_key() = 0;

  // Called once when the program starts to wait for typed input (a prompt's first key, or
  // any key). The simulated host types its script here and records shots.
  virtual void input_wait_begins(const InputWait& wait, const Frame& frame) = 0;
  // The line the user just accepted with Enter at a prompt (code page 437).
  virtual void line_entered(std::string_view line) { (void)line; }

  // The console bell.
  virtual void bell() = 0;

  // The tone speaker: the host calls sink.sound_tick() once per sound tick, at tick
  // boundaries counted from program start, for as long as the program runs.
  virtual void attach_sound(SoundTickSink& sink) = 0;
  // The sink is going away: no more ticks may reach it once this returns.
  virtual void detach_sound(SoundTickSink& sink) { (void)sink; }

  // Runs one command line through the command interpreter and waits for it. A request to
  // end the program stops the command.
  virtual CommandResult run_command(std::string_view line) = 0;

  // The files of the current folder.
  virtual FileService& files() = 0;

  // The program is ending: show the last picture for the record, then bring the
  // start-up display back.
  virtual void restore_startup_display(const Frame& last) = 0;
};

}  // namespace vornak
