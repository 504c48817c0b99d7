/*
 * Turns a music string into sound entries on demand. Each call of next() hands out a waiting entry
 * or reads commands until one queues some; notes and nonzero pauses queue entries, while the other
 * commands only change settings_, which later notes read. A bad command throws when it is reached,
 * so entries already returned and settings already changed stand.
 */
#include "runtime/sound/music_parser.h"

#include <algorithm>

#include "runtime/run_failure.h"
#include "runtime/sound/music_notes.h"

namespace vornak {

namespace {

constexpr int kLongestLength = 64;
constexpr int kHighestNoteNumber = 84;
constexpr int kSlowestTempo = 32;
constexpr int kFastestTempo = 255;
// Digits beyond this are still read, but the value stops growing: every range is far below.
constexpr int kNumberCeiling = 1'000'000;

[[noreturn]] void fail() {
  throw RunFailure{ErrorCode::IllegalFunctionCall, Site::PlayMusic};
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
char capital(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// C D E F G A B as semitones above C; 'H' and beyond are no notes.
int semitone_of(char letter) {
  // Indexed from 'A', so the letter must be 'A' to 'G'. Octaves start at C, which is why C is 0
  // and A is 9.
  constexpr std::array<int, 7> kFromA = {9, 11, 0, 2, 4, 5, 7};
  return kFromA[static_cast<std::size_t>(letter - 'A')];
}

}  // namespace

MusicParser::MusicParser(std::string_view music, MusicSettings& settings)
    : music_(music), settings_(settings) {}

std::optional<SoundEntry> MusicParser::next() {
  // A loop, since setting commands and P0 queue nothing. Both counts return to 0 before each
  // command, so its entries start at index 0.
  while (pending_taken_ == pending_count_) {
    pending_count_ = pending_taken_ = 0;
    if (peek() == 0 && position_ == music_.size()) return std::nullopt;  // NUL: a bad command
    read_command();
  }
  return pending_[pending_taken_++];
}

char MusicParser::peek() {
  while (position_ < music_.size() && is_blank(music_[position_])) ++position_;
  // 0 stands for both the end of the text and a NUL inside it; take() moves past neither.
  return position_ < music_.size() ? capital(music_[position_]) : 0;
}

char MusicParser::take() {
  const char c = peek();
  if (c != 0) ++position_;
  return c;
}

std::optional<int> MusicParser::read_number() {
  if (!is_digit(peek())) return std::nullopt;
  int value = 0;
  // peek() skips blanks between digits too, so "1 2" reads as 12.
  while (is_digit(peek())) {
    value = std::min(value * 10 + (take() - '0'), kNumberCeiling);
  }
  return value;
}

int MusicParser::read_number_in(int low, int high) {
  const std::optional<int> n = read_number();
  if (!n || *n < low || *n > high) fail();
  return *n;
}

int MusicParser::read_dots() {
  int dots = 0;
  while (peek() == '.') {
    take();
    ++dots;
  }
  return dots;
}

void MusicParser::read_command() {
  const char c = take();
  switch (c) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
      read_note(semitone_of(c));
      return;
    case 'N':
      read_note_number();
      return;
    case 'P':
      read_pause();
      return;
    case 'O':
      settings_.octave = read_number_in(0, kHighestOctave);
      return;
    case '<':
      // Steps stop quietly at octaves 0 and 6, whereas an O number outside that range fails.
      settings_.octave = std::max(settings_.octave - 1, 0);
      return;
    case '>':
      settings_.octave = std::min(settings_.octave + 1, kHighestOctave);
      return;
    case 'L':
      settings_.default_length = read_number_in(1, kLongestLength);
      return;
    case 'T':
      settings_.tempo = read_number_in(kSlowestTempo, kFastestTempo);
      return;
    case 'M':
      read_mode();
      return;
    default:
      fail();
  }
}

void MusicParser::read_note(int semitone) {
  const char accidental = peek();
  if (accidental == '#' || accidental == '+') {
    // B sharp and E sharp would be the next letter's note: rejected.
    if (semitone == 11 || semitone == 4) fail();
    take();
    ++semitone;
  } else if (accidental == '-') {
    // C flat would give semitone -1, outside the twelve-note table, and F flat would be E, so both
    // are rejected.
    if (semitone == 0 || semitone == 5) fail();
    take();
    --semitone;
  }
  int length = settings_.default_length;
  if (const std::optional<int> n = read_number()) {
    if (*n > kLongestLength) fail();
    // A length of 0 keeps the default, so C0 sounds like a plain C.
    if (*n != 0) length = *n;
  }
  const int units = dotted_units(note_units(settings_.tempo, length), read_dots());
  queue_tone(note_frequency(settings_.octave, semitone), units);
}

void MusicParser::read_note_number() {
  const int number = read_number_in(0, kHighestNoteNumber);
  const int units =
      dotted_units(note_units(settings_.tempo, settings_.default_length), read_dots());
  if (number == 0) {
    queue_pause(units);
  } else {
    // Numbers run from 1, the C of octave 0, to 84, the B of octave 6 (83 / 12 = 6, 83 % 12 = 11).
    // The octave setting is neither used nor changed.
    queue_tone(note_frequency((number - 1) / 12, (number - 1) % 12), units);
  }
}

void MusicParser::read_pause() {
  const int length = read_number_in(0, kLongestLength);
  const int dots = read_dots();
  // The dots are read before this return; left in the text, they would be taken as a command and
  // fail.
  if (length == 0) return;
  queue_pause(dotted_units(note_units(settings_.tempo, length), dots));
}

void MusicParser::read_mode() {
  switch (take()) {
    case 'N':
      settings_.articulation = Articulation::Normal;
      return;
    case 'L':
      settings_.articulation = Articulation::Legato;
      return;
    case 'S':
      settings_.articulation = Articulation::Staccato;
      return;
    case 'F':
      settings_.background = false;
      return;
    case 'B':
      settings_.background = true;
      return;
    default:
      fail();
  }
}

void MusicParser::queue_tone(std::uint32_t frequency, int units) {
  if (units > kLongestDuration) fail();
  int tone = units;
  int gap = 0;
  switch (settings_.articulation) {
    case Articulation::Normal:
      // 200 units give a tone of 175 and a gap of 25. Both divisions round down, so 5 units give a
      // tone of 4 and no gap entry.
      tone = 7 * units / 8;
      gap = units / 8;
      break;
    case Articulation::Staccato:
      tone = 3 * units / 4;
      gap = units / 4;
      break;
    case Articulation::Legato:
      break;
  }
  pending_[pending_count_++] = SoundEntry{frequency, units_to_ticks(std::max(tone, 1)), true};
  if (gap > 0) pending_[pending_count_++] = SoundEntry{0, units_to_ticks(gap), false};
}

void MusicParser::queue_pause(int units) {
  if (units > kLongestDuration) fail();
  pending_[pending_count_++] = SoundEntry{0, units_to_ticks(std::max(units, 1)), true};
}

}  // namespace vornak
