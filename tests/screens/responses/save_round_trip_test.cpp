// Saving and reading back random answers of every awkward kind: typed at the prompts, put
// straight into the table, and read from random files. Whatever the table holds is written
// so that reading gives exactly the same twelve answers; or the save names the answer it
// cannot write and leaves the old file as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/system/folder_files.h"
#include "runtime/input/text_item.h"
#include "screens/ball/ball_screens.h"
#include "screens/frame_screens.h"
#include "screens/responses/answer_encoding.h"
#include "screens/responses/answers_file.h"
#include "screens/responses/read_back_testing.h"
#include "screens/responses/responses_screens.h"
#include "screens/responses/saved_responses.h"
#include "support/screen_rig.h"
#include "support/screen_text.h"
#include "support/string_source.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

using namespace std::string_literals;
using test::ScreenRig;
using test::kReturned;
using test::kToResponsesMenu;
using test::read_file;
using test::run_screen;
using test::screen_row;
using test::TempDir;

using Twelve = std::array<std::string, 12>;

std::string all_bytes() {
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  return bytes;
}

std::string high_bytes() {
  return all_bytes().substr(128);
}

// Answers drawn from alphabets that the file's rules treat each in their own way.
class AnswerMaker {
 public:
  explicit AnswerMaker(std::uint32_t seed) : random_(seed) {}

  std::string answer() {
    static const std::array<std::string, 7> kAlphabets = {
        "Yes no maybe 0123"s,
        ",\"ab "s,
        " \t a"s,
        "\r\na b"s,
        "\0\x1a"
        "ab"s,
        high_bytes() + " ,",
        all_bytes(),
    };
    const std::string& alphabet = kAlphabets[below(kAlphabets.size())];
    std::string text(length(), ' ');
    for (char& c : text) c = alphabet[below(alphabet.size())];
    return text;
  }

  // Half of the time only answers that some form gives back, so that whole saves succeed
  // as often as they fail.
  Twelve twelve() {
    const bool writable_only = below(2) == 0;
    Twelve answers;
    for (std::string& a : answers) {
      do {
        a = answer();
      } while (writable_only && !read_back_testing::some_form_reads_back(a));
    }
    return answers;
  }

  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

 private:
  // Mostly short, often empty, now and then as long as a typed line or far longer.
  std::size_t length() {
    switch (below(8)) {
      case 0:
        return 0;
      case 1:
        return 1 + below(255);
      case 2:
        return below(4) == 0 ? 1000 + below(20'000) : 1 + below(3);
      default:
        return 1 + below(20);
    }
  }

  std::mt19937 random_;
};

Answers table_of(const Twelve& texts) {
  Answers answers;
  for (int k = 1; k <= 12; ++k) answers.set_slot(k, texts[static_cast<std::size_t>(k - 1)]);
  return answers;
}

Twelve texts_of(const Answers& answers) {
  Twelve texts;
  for (int k = 1; k <= 12; ++k) texts[static_cast<std::size_t>(k - 1)] = answers.slot(k);
  return texts;
}

std::string old_file() {
  std::string bytes;
  for (int k = 1; k <= 12; ++k) bytes += "Old " + std::to_string(k) + "\r\n";
  return bytes;
}

TEST(SaveRoundTrip, AnswersPutIntoTheTableReadBackExactlyOrTheOldFileStays) {
  TempDir dir;
  FolderFiles files(dir.path());
  AnswerMaker maker(20'260'101);
  int saved = 0, refused = 0;
  for (int round = 0; round < 1500; ++round) {
    const Twelve texts = maker.twelve();
    SCOPED_TRACE("round " + std::to_string(round));
    dir.write_file("answ.dat", old_file());
    try {
      save_answers_file(files, table_of(texts));
      ++saved;
    } catch (const UnsavableAnswer& unsavable) {
      ++refused;
      ASSERT_EQ(read_file(dir / "answ.dat"), old_file()) << "a refused save writes nothing";
      const std::string& answer = texts[static_cast<std::size_t>(unsavable.slot - 1)];
      ASSERT_FALSE(read_back_testing::some_form_reads_back(answer)) << "slot " << unsavable.slot;
      for (int k = 1; k < unsavable.slot; ++k) {
        ASSERT_NE(answer_form(texts[static_cast<std::size_t>(k - 1)]), AnswerForm::None)
            << "the first answer that cannot be written is named";
      }
      continue;
    }
    ASSERT_EQ(read_answers_file(files), texts);
    // Answers that need no quotes are written as every save wrote them before.
    std::string plain;
    for (const std::string& text : texts) plain += text + "\r\n";
    bool all_plain = true;
    for (const std::string& text : texts) all_plain &= answer_form(text) == AnswerForm::Plain;
    if (all_plain) {
      ASSERT_EQ(read_file(dir / "answ.dat"), plain);
    }
  }
  // The alphabets reach both ends.
  EXPECT_GT(saved, 100);
  EXPECT_GT(refused, 100);
}

TEST(SaveRoundTrip, EveryTwelveAnswersAFileGivesAreSavedAndReadBackTheSame) {
  static const std::array<std::string, 14> kPieces = {
      "a"s,  "b c"s,  ","s,  "\""s,       " "s,   "\t"s,        "\r"s,
      "\n"s, "\r\n"s, "\0"s, "\x82\xff"s, "x,y"s, "\"q, r\" "s, "\x1a"s};
  AnswerMaker maker(7);
  int files_read = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string file;
    const std::size_t pieces = 12 + maker.below(60);
    for (std::size_t i = 0; i < pieces; ++i) {
      // A Ctrl+Z ends the data: rarely, so that most files hold twelve answers.
      const std::size_t piece = maker.below(kPieces.size() * 8);
      file += piece < kPieces.size() - 1 ? kPieces[piece] : piece % 3 == 0 ? "\r\n"s : "w"s;
    }
    test::StringSource source(file);
    Twelve read;
    try {
      read = read_twelve_answers(source);
    } catch (const AnswersFileError&) {
      continue;
    }
    ++files_read;
    SCOPED_TRACE(::testing::PrintToString(file));
    const std::string content = answers_file_content(table_of(read));
    test::StringSource saved(content);
    ASSERT_EQ(read_twelve_answers(saved), read);
  }
  EXPECT_GT(files_read, 1000);
}

// A line typed at a text prompt that the prompt takes as one item, written as the key script
// writes its keys, and the item it gives.
struct TypedLine {
  std::string keys;
  std::string item;
};

// The characters the line editor types as themselves, control codes included.
std::string typed_characters() {
  std::string typed;
  for (int c = 32; c < 256; ++c) typed.push_back(static_cast<char>(c));
  for (int c : {0, 1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26, 30, 31})
    typed.push_back(static_cast<char>(c));
  return typed;
}

TypedLine typed_line(AnswerMaker& maker) {
  static const std::string kTyped = typed_characters();
  static const std::string kCommon = "Yes no ,\" ";
  for (;;) {
    std::string line;
    const bool quoted = maker.below(2) == 0;
    const std::size_t blanks_before = maker.below(3) == 0 ? maker.below(4) : 0;
    line.append(blanks_before, ' ');
    if (quoted) line += '"';
    const std::size_t length = maker.below(6) == 0 ? maker.below(200) : maker.below(16);
    for (std::size_t i = 0; i < length; ++i) {
      // Now and then a character of any kind, and once in a while a NUL or a Ctrl+Z.
      if (maker.below(1000) == 0) {
        line += maker.below(2) == 0 ? '\0' : '\x1a';
      } else {
        line += maker.below(12) == 0 ? kTyped[maker.below(kTyped.size())]
                                     : kCommon[maker.below(kCommon.size())];
      }
    }
    if (quoted && maker.below(2) == 0) line += '"';
    line.append(maker.below(3) == 0 ? maker.below(3) : 0, ' ');
    const TextItem item = parse_text_item(line, 0);
    // A line with anything after its item would be refused and asked for again; the key
    // script takes a line that begins with "#" or "@" for a comment or a time.
    if (item.terminator.kind != Terminator::Kind::EndOfLine) continue;
    if (line.starts_with('#') || line.starts_with('@')) continue;
    TypedLine typed{"", item.item};
    for (char c : line) {
      if (c == '{') {
        typed.keys += "{{";
      } else if (c == '\x1a') {
        typed.keys += "{Ctrl+Z}";
      } else {
        typed.keys += c;
      }
    }
    return typed;
  }
}

bool holds_nul_or_ctrl_z(const std::string& text) {
  return text.find_first_of("\0\x1a"s) != std::string::npos;
}

TEST(SaveRoundTrip, AnswersTypedAtThePromptsReadBackExactly) {
  AnswerMaker maker(1'987);
  int saved = 0, refused = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::array<TypedLine, 12> lines;
    std::string script;
    std::optional<int> first_lost;
    for (int k = 1; k <= 12; ++k) {
      TypedLine& line = lines[static_cast<std::size_t>(k - 1)];
      line = typed_line(maker);
      script += line.keys + "\n";
      if (!first_lost && holds_nul_or_ctrl_z(line.item)) first_lost = k;
    }
    // Slot 0 at the question that follows: back to the menu. Then the save and its key,
    // and the ball that the saved answers give, asked once.
    script += "0\n\nx{NoEnter}\n";
    if (!first_lost) script += "q\nN\n";
    ScreenRig rig(script);
    TempDir dir;
    test::ScopedCurrentDir here(dir.path());
    rig.display().set_screen_mode(2);
    dir.write_file("answ.dat", old_file());

    ASSERT_EQ(run_screen([&] { ChangeAllResponses(rig.state); }), kToResponsesMenu);
    Twelve typed;
    for (std::size_t i = 0; i < 12; ++i) typed[i] = lines[i].item;
    ASSERT_EQ(texts_of(rig.state.answers), typed) << "typed as the item rule reads them";

    ASSERT_EQ(run_screen([&] { SaveResponses(rig.state); }), kReturned);
    if (first_lost) {
      // Only a NUL or a Ctrl+Z keeps a typed answer out of the file.
      ++refused;
      EXPECT_EQ(read_file(dir / "answ.dat"), old_file());
      EXPECT_EQ(screen_row(rig.sim.shots().back(), 2), unsavable_answer_message(*first_lost));
      continue;
    }
    ++saved;
    LoadClassicAnswers(rig.state);
    ASSERT_EQ(run_screen([&] { UseSavedResponses(rig.state); }), kReturned);
    EXPECT_EQ(texts_of(rig.state.answers), typed);
    EXPECT_EQ(rig.sim.script_lines_left(), 0u);
  }
  EXPECT_GT(saved, 20);
  EXPECT_GT(refused, 2);
}

}  // namespace
}  // namespace vornak
