/*
 * Turns the text of a key script into a packed list of lines, each with its line number, optional
 * timing and keys, and reads them back. parse_key_script walks the text, holds an @ line's timing
 * until the next line of keys, and hands each finished line to push_back, which appends it to one
 * byte buffer. Line numbers are stored as differences, so reading needs the position and line
 * number reached before; read takes both and returns the next pair, and operator[] and the
 * iterator build on it. The writer and read must change together, since the bytes carry no
 * description of their layout. The clock functions convert a time of day from and to text.
 */
#include "host/common/key_script.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace vornak {
namespace {

struct NamedKey {
  std::string_view name;
  KeyEvent key;
};

// Names match exactly, including case. "#" and "@" are here because a line that begins with the
// bare character is taken as a comment or a timing line; {#} or {@} types it there instead.
constexpr std::array kNamedKeys = {
    NamedKey{"Enter", {Key::Enter}},
    NamedKey{"Esc", {Key::Esc}},
    NamedKey{"Backspace", {Key::Backspace}},
    NamedKey{"Tab", {Key::Tab}},
    NamedKey{"Left", {Key::Left}},
    NamedKey{"Right", {Key::Right}},
    NamedKey{"Up", {Key::Up}},
    NamedKey{"Down", {Key::Down}},
    NamedKey{"Home", {Key::Home}},
    NamedKey{"End", {Key::End}},
    NamedKey{"Ins", {Key::Ins}},
    NamedKey{"Del", {Key::Del}},
    NamedKey{"PgUp", {Key::PgUp}},
    NamedKey{"PgDn", {Key::PgDn}},
    NamedKey{"Ctrl+Left", {Key::CtrlLeft}},
    NamedKey{"Ctrl+Right", {Key::CtrlRight}},
    NamedKey{"Ctrl+Home", {Key::CtrlHome}},
    NamedKey{"Ctrl+End", {Key::CtrlEnd}},
    NamedKey{"Ctrl+PgUp", {Key::CtrlPgUp}},
    NamedKey{"Ctrl+PgDn", {Key::CtrlPgDn}},
    NamedKey{"Shift+Tab", {Key::ShiftTab}},
    NamedKey{"Ctrl+\\", {Key::Character, 28}},
    NamedKey{"Ctrl+]", {Key::Character, 29}},
    NamedKey{"Ctrl+^", {Key::Character, 30}},
    NamedKey{"Ctrl+_", {Key::Character, 31}},
    NamedKey{"#", {Key::Character, '#'}},
    NamedKey{"@", {Key::Character, '@'}},
    NamedKey{"Shift", {Key::Modifier}},
    NamedKey{"Ctrl", {Key::Modifier}},
    NamedKey{"Alt", {Key::Modifier}},
    NamedKey{"Break", {Key::Break}},
};

constexpr std::string_view kNoEnter = "{NoEnter}";

// A decimal number of seconds, fraction allowed, into timer cycles.
std::optional<Cycles> parse_seconds(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Blanks alone are no number. After this, a sign, an exponent, an inner blank or a second point
  // falls through to the refusal in the loop.
  if (text.empty()) return std::nullopt;
  long double value = 0;
  long double scale = 1;
  bool seen_point = false;
  bool seen_digit = false;
  for (char c : text) {
    if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (c >= '0' && c <= '9') {
      seen_digit = true;
      if (seen_point) {
        scale /= 10;
        // Each digit after the point weighs a tenth of the one before: "1.25" goes 1, then 1 + 2 *
        // 0.1, then 1.2 + 5 * 0.01.
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
      // Checked at each digit, so a long run of digits stops early instead of growing past what
      // the conversion to cycles can hold.
      if (value > 1e9L) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // Refuses a lone "."; "5." and ".5" both pass.
  if (!seen_digit) return std::nullopt;
  return static_cast<Cycles>(std::llround(value * kTimerHz));
}

// The keys of a line into `keys` (emptied first; its room is reused line after line).
void parse_keys(std::string_view text, int line_number, std::vector<KeyEvent>& keys) {
  // Enter is added unless the line opts out, so an empty line is a single Enter and "A{Enter}"
  // gives two.
  bool enter = true;
  if (text.ends_with(kNoEnter)) {
    // "{{NoEnter}" types "{NoEnter}": count the braces before it.
    std::size_t braces = 0;
    for (std::size_t i = text.size() - kNoEnter.size(); i > 0 && text[i - 1] == '{'; --i) ++braces;
    // An even count means the braces before it pair up as typed braces and the marker stands on
    // its own: "{{{NoEnter}" types one "{" and no Enter.
    if (braces % 2 == 0) {
      enter = false;
      text.remove_suffix(kNoEnter.size());
    }
  }
  keys.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '{') {
      keys.push_back({Key::Character, static_cast<std::uint8_t>(c)});
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      keys.push_back({Key::Character, '{'});
      ++i;
      continue;
    }
    // A "}" outside a name is an ordinary character. "{}" gives an empty name, which named_key
    // does not know, so it is an error.
    const auto close = text.find('}', i);
    if (close == std::string_view::npos) throw ScriptError(line_number, "'{' without '}'");
    const std::string_view name = text.substr(i + 1, close - i - 1);
    const auto key = named_key(name);
    if (!key) throw ScriptError(line_number, "unknown key {" + std::string(name) + "}");
    keys.push_back(*key);
    i = close;
  }
  if (enter) keys.push_back({Key::Enter});
}

// How lines are packed. A line starts with one byte: its timing in the low two bits, then
// whether its keys end in a plain Enter (which is not stored), whether keys follow, and in
// the high four bits its line number's step from the line before, zigzagged; a step that
// does not fit there (15) follows as a number. Then the time, if timed, and the count of
// keys and the keys, if any. Numbers take seven bits a byte, lowest first. A key is its
// character's byte when it is a plain character other than 0xff, else 0xff, the key and
// its character.
constexpr std::uint8_t kTimingBits = 0x03;
constexpr std::uint8_t kEndsInEnter = 0x04;
constexpr std::uint8_t kHasKeys = 0x08;
constexpr int kStepShift = 4;
constexpr std::uint64_t kStepEscape = 15;
constexpr std::uint8_t kKeyEscape = 0xff;

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. The right shift gives all ones for a negative value, which flips the other
// bits.
std::uint64_t zigzag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t unzigzag(std::uint64_t value) {
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// The high bit of a byte says that more follow. 300 is written as 0xAC (its low seven bits, 0x2C,
// with the high bit set) and then 0x02.
void put_number(std::vector<std::uint8_t>& bytes, std::uint64_t value) {
  while (value >= 0x80) {
    bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  bytes.push_back(static_cast<std::uint8_t>(value));
}

// Moves `at` past the number. There is no end check: it relies on starting exactly where
// put_number wrote.
std::uint64_t take_number(const std::uint8_t*& at) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = *at++;
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

constexpr KeyEvent kPlainEnter{Key::Enter};

}  // namespace

// The table is searched first, then the numbered and lettered families. Returns nothing for an
// unknown name, which parse_keys reports with its line.
std::optional<KeyEvent> named_key(std::string_view name) {
  for (const auto& entry : kNamedKeys) {
    if (entry.name == name) return entry.key;
  }
  // Zero stands for "no match", which the range checks below refuse. A leading zero is refused
  // too, so "F1" has no second spelling "F01".
  const auto number_after = [&](std::string_view prefix) -> int {
    if (!name.starts_with(prefix)) return 0;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 2 || digits.front() == '0') return 0;
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return 0;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  if (const int n = number_after("F"); n >= 1 && n <= 12) {
    return KeyEvent{Key::Function, static_cast<std::uint8_t>(n)};
  }
  // The program cannot tell Shift, Ctrl and Alt apart on a function key.
  if (const int n = number_after("Shift+F"); n >= 1 && n <= 12) {
    return KeyEvent{Key::ModifiedFunction, static_cast<std::uint8_t>(n)};
  }
  // Letters become control codes: "Ctrl+A" is 1 and "Ctrl+Z" is 26. Lower case is not accepted.
  if (name.size() == 6 && name.starts_with("Ctrl+") && name[5] >= 'A' && name[5] <= 'Z') {
    return KeyEvent{Key::Character, static_cast<std::uint8_t>(name[5] - 'A' + 1)};
  }
  if (name.size() == 5 && name.starts_with("Alt+") &&
      ((name[4] >= 'A' && name[4] <= 'Z') || (name[4] >= '0' && name[4] <= '9'))) {
    return KeyEvent{Key::AltCharacter, static_cast<std::uint8_t>(name[4])};
  }
  return std::nullopt;
}

void KeyScript::push_back(const ScriptLine& line) {
  // A mark holds the state before its line: the offset and the previous line number. It must be
  // taken before any byte of the line is added, as read needs both to start there.
  if (lines_ % kMarkEvery == 0) marks_.push_back({bytes_.size(), last_line_number_});
  const bool ends_in_enter = !line.keys.empty() && line.keys.back() == kPlainEnter;
  const std::size_t stored = line.keys.size() - (ends_in_enter ? 1 : 0);
  const std::uint64_t step =
      zigzag(std::int64_t{line.line_number} - std::int64_t{last_line_number_});
  // Steps from -7 to 7 fit in the head byte, as 7 becomes 14; -8 becomes 15, which is the escape
  // value, and so is written out after it.
  const bool step_fits = step < kStepEscape;
  bytes_.push_back(static_cast<std::uint8_t>(
      (static_cast<std::uint8_t>(line.timing) & kTimingBits) | (ends_in_enter ? kEndsInEnter : 0) |
      (stored > 0 ? kHasKeys : 0) | ((step_fits ? step : kStepEscape) << kStepShift)));
  if (!step_fits) put_number(bytes_, step);
  if (line.timing != ScriptLine::Timing::Untimed) put_number(bytes_, zigzag(line.time));
  if (stored > 0) {
    put_number(bytes_, stored);
    for (std::size_t i = 0; i < stored; ++i) {
      const KeyEvent key = line.keys[i];
      // A character equal to the escape byte must take the long form, or read would mistake it for
      // the start of one.
      if (key.key == Key::Character && key.character != kKeyEscape) {
        bytes_.push_back(key.character);
      } else {
        bytes_.push_back(kKeyEscape);
        bytes_.push_back(static_cast<std::uint8_t>(key.key));
        bytes_.push_back(key.character);
      }
    }
  }
  last_line_number_ = line.line_number;
  ++lines_;
}

// Undoes push_back in the same order. `at` must come from a mark or from an earlier read, since
// any other offset would land inside a line. The caller's `line` is overwritten, and its key
// storage is reused.
KeyScript::Position KeyScript::read(Position at, ScriptLine& line) const {
  const std::uint8_t* p = bytes_.data() + at.offset;
  const std::uint8_t head = *p++;
  const std::uint64_t step_bits = head >> kStepShift;
  const std::uint64_t step = step_bits == kStepEscape ? take_number(p) : step_bits;
  line.line_number = static_cast<int>(std::int64_t{at.line_number} + unzigzag(step));
  line.timing = static_cast<ScriptLine::Timing>(head & kTimingBits);
  line.time = line.timing == ScriptLine::Timing::Untimed ? 0 : unzigzag(take_number(p));
  line.keys.clear();
  if ((head & kHasKeys) != 0) {
    const std::uint64_t count = take_number(p);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint8_t byte = *p++;
      if (byte != kKeyEscape) {
        line.keys.push_back({Key::Character, byte});
      } else {
        line.keys.push_back({static_cast<Key>(p[0]), p[1]});
        p += 2;
      }
    }
  }
  if ((head & kEndsInEnter) != 0) line.keys.push_back(kPlainEnter);
  return {static_cast<std::size_t>(p - bytes_.data()), line.line_number};
}

// Decodes forward from the nearest mark at or before `index`, so the cost is bounded by the mark
// spacing. `index` must be below size(). For a walk through all lines the iterator is cheaper, as
// it decodes each line once.
ScriptLine KeyScript::operator[](std::size_t index) const {
  Position at = marks_[index / kMarkEvery];
  ScriptLine line;
  for (std::size_t i = index / kMarkEvery * kMarkEvery;; ++i) {
    at = read(at, line);
    if (i == index) return line;
  }
}

// The first read starts from the initial next_, whatever `index` is, so this serves the first line
// and the end, where nothing is read.
KeyScript::iterator::iterator(const KeyScript& script, std::size_t index)
    : script_(&script), index_(index) {
  if (index_ < script_->size()) next_ = script_->read(next_, line_);
}

KeyScript::iterator& KeyScript::iterator::operator++() {
  if (++index_ < script_->size()) next_ = script_->read(next_, line_);
  return *this;
}

KeyScript parse_key_script(std::string_view text) {
  KeyScript script;
  // No line packs into more than twice its text and a few bytes: room reserved but never
  // written costs no memory, and the bytes are never copied to grow.
  script.reserve_bytes(2 * text.size() + 16);
  ScriptLine entry;
  // Survives comment lines, so a "#" line may stand between an @ line and the keys it times.
  std::optional<std::pair<ScriptLine::Timing, Cycles>> timing;
  int timing_line = 0;
  int line_number = 0;
  while (!text.empty()) {
    // Comment and timing lines count too, so errors and stored numbers match the lines of the
    // text.
    ++line_number;
    const auto newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // A line end at the very end of the text adds no empty line, whereas an extra blank line
    // before it does and types Enter.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // Without this, a script with CR LF line ends would type a carriage return character on each
    // line.
    if (line.ends_with('\r')) line.remove_suffix(1);

    if (line.starts_with('#')) continue;
    if (line.starts_with('@')) {
      if (timing) throw ScriptError(line_number, "a second @ line before the keys it times");
      ScriptLine::Timing kind;
      std::string_view rest;
      if (line.starts_with("@at ")) {
        kind = ScriptLine::Timing::At;
        rest = line.substr(4);
      } else if (line.starts_with("@wait ")) {
        kind = ScriptLine::Timing::AfterPrevious;
        rest = line.substr(6);
      } else {
        throw ScriptError(line_number, "unknown @ line (expected @at SECONDS or @wait SECONDS)");
      }
      const auto cycles = parse_seconds(rest);
      if (!cycles) throw ScriptError(line_number, "bad number of seconds");
      timing = std::pair{kind, *cycles};
      timing_line = line_number;
      continue;
    }
    parse_keys(line, line_number, entry.keys);
    entry.line_number = line_number;
    entry.timing = ScriptLine::Timing::Untimed;
    entry.time = 0;
    if (timing) {
      entry.timing = timing->first;
      entry.time = timing->second;
      timing.reset();
    }
    script.push_back(entry);
  }
  // Reports the line of the @ itself, since line_number has by now moved on to the last line.
  if (timing) throw ScriptError(timing_line, "@ line with no keys after it");
  return script;
}

// Accepts "HH:MM:SS" with an optional ".hh", each field exactly two digits: "9:05:00" and
// "24:00:00" are refused. Without hundredths, that field keeps its default.
std::optional<TimeOfDay> parse_clock(std::string_view text) {
  TimeOfDay t;
  const std::array<int*, 4> fields = {&t.hours, &t.minutes, &t.seconds, &t.hundredths};
  constexpr std::array<char, 3> separators = {':', ':', '.'};
  constexpr std::array<int, 4> limits = {23, 59, 59, 99};
  std::size_t pos = 0;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (f > 0) {
      if (pos == text.size() && f == 3) break;
      if (pos >= text.size() || text[pos] != separators[f - 1]) return std::nullopt;
      ++pos;
    }
    const std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && pos - start < 2 && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos++] - '0');
    }
    if (pos - start != 2 || value > limits[f]) return std::nullopt;
    *fields[f] = value;
  }
  // Refuses anything left over, such as the third decimal in "12:34:56.789".
  if (pos != text.size()) return std::nullopt;
  return t;
}

// Writes the form parse_clock reads, so a time with its fields in range survives the round trip.
std::string clock_text(const TimeOfDay& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hours, time.minutes, time.seconds,
                time.hundredths);
  return text;
}

// A header with a malformed time gives the same empty result as no header, so the caller cannot
// tell the two apart.
std::optional<TimeOfDay> script_clock(std::string_view script) {
  std::string_view first = script.substr(0, script.find('\n'));
  if (first.ends_with('\r')) first.remove_suffix(1);
  if (!first.starts_with(kClockHeader)) return std::nullopt;
  return parse_clock(first.substr(kClockHeader.size()));
}

}  // namespace vornak
