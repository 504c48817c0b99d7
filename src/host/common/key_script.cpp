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
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
      if (value > 1e9L) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!seen_digit) return std::nullopt;
  return static_cast<Cycles>(std::llround(value * kTimerHz));
}

std::vector<KeyEvent> parse_keys(std::string_view text, int line_number, bool& enter) {
  enter = true;
  if (text.ends_with(kNoEnter)) {
    // "{{NoEnter}" types "{NoEnter}": count the braces before it.
    std::size_t braces = 0;
    for (std::size_t i = text.size() - kNoEnter.size(); i > 0 && text[i - 1] == '{'; --i) ++braces;
    if (braces % 2 == 0) {
      enter = false;
      text.remove_suffix(kNoEnter.size());
    }
  }
  std::vector<KeyEvent> keys;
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
    const auto close = text.find('}', i);
    if (close == std::string_view::npos) throw ScriptError(line_number, "'{' without '}'");
    const std::string_view name = text.substr(i + 1, close - i - 1);
    const auto key = named_key(name);
    if (!key) throw ScriptError(line_number, "unknown key {" + std::string(name) + "}");
    keys.push_back(*key);
    i = close;
  }
  if (enter) keys.push_back({Key::Enter});
  return keys;
}

}  // namespace

std::optional<KeyEvent> named_key(std::string_view name) {
  for (const auto& entry : kNamedKeys) {
    if (entry.name == name) return entry.key;
  }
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
  if (name.size() == 6 && name.starts_with("Ctrl+") && name[5] >= 'A' && name[5] <= 'Z') {
    return KeyEvent{Key::Character, static_cast<std::uint8_t>(name[5] - 'A' + 1)};
  }
  if (name.size() == 5 && name.starts_with("Alt+") &&
      ((name[4] >= 'A' && name[4] <= 'Z') || (name[4] >= '0' && name[4] <= '9'))) {
    return KeyEvent{Key::AltCharacter, static_cast<std::uint8_t>(name[4])};
  }
  return std::nullopt;
}

KeyScript parse_key_script(std::string_view text) {
  KeyScript script;
  std::optional<std::pair<ScriptLine::Timing, Cycles>> timing;
  int timing_line = 0;
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const auto newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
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
    ScriptLine entry;
    bool enter = true;
    entry.keys = parse_keys(line, line_number, enter);
    entry.line_number = line_number;
    if (timing) {
      entry.timing = timing->first;
      entry.time = timing->second;
      timing.reset();
    }
    script.push_back(std::move(entry));
  }
  if (timing) throw ScriptError(timing_line, "@ line with no keys after it");
  return script;
}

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
  if (pos != text.size()) return std::nullopt;
  return t;
}

std::string clock_text(const TimeOfDay& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hours, time.minutes, time.seconds,
                time.hundredths);
  return text;
}

std::optional<TimeOfDay> script_clock(std::string_view script) {
  std::string_view first = script.substr(0, script.find('\n'));
  if (first.ends_with('\r')) first.remove_suffix(1);
  if (!first.starts_with(kClockHeader)) return std::nullopt;
  return parse_clock(first.substr(kClockHeader.size()));
}

}  // namespace vornak
