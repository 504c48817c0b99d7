// How a save writes each answer: byte for byte as before where that reads back, between
// quotes where it would not, and not at all where no bytes read back as the answer.
#include "screens/responses/answer_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/responses/read_back_testing.h"

namespace vornak {
namespace {

using namespace std::string_literals;
using read_back_testing::reads_back_as;
using read_back_testing::some_form_reads_back;

// One row drives the whole test: the form that answer_form must choose and the bytes that
// append_answer must add. The name becomes the suffix of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct FormCase {
  const char* name;
  std::string answer;
  AnswerForm form;
  std::string bytes;  // what a save writes for it (nothing for None)
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the raw
// bytes.
void PrintTo(const FormCase& c, std::ostream* out) {
  *out << c.name;
}

class AnswerForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(AnswerForms, AreWrittenSoThatTheyReadBackExactly) {
  const FormCase& c = GetParam();
  EXPECT_EQ(answer_form(c.answer), c.form);
  // Starting with a line already there shows that append_answer only adds at the end, and leaves
  // the file untouched when it refuses.
  std::string file = "before\r\n";
  const bool written = append_answer(file, c.answer);
  EXPECT_EQ(written, c.form != AnswerForm::None);
  EXPECT_EQ(file, "before\r\n" + c.bytes);
  if (written) {
    EXPECT_TRUE(reads_back_as(c.bytes, c.answer));
  } else {
    // A refusal is right only if neither the plain nor the quoted form would give the answer back.
    EXPECT_FALSE(some_form_reads_back(c.answer));
  }
}

// A quote inside is harmless until the answer also needs quotes around it: say "hi" is Plain, but
// with a leading blank it is None, because the plain form loses the blank and the quoted form ends
// at the inner quote. A trailing tab survives unquoted while a leading one does not. The s suffix
// keeps the bytes after a NUL.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerForms,
    ::testing::Values(
        FormCase{"Plain", "It is decidedly so", AnswerForm::Plain, "It is decidedly so\r\n"},
        FormCase{"Empty", "", AnswerForm::Plain, "\r\n"},
        FormCase{"InnerBlanks", "two  words", AnswerForm::Plain, "two  words\r\n"},
        FormCase{"QuotesInside", "say \"hi\"", AnswerForm::Plain, "say \"hi\"\r\n"},
        FormCase{"TrailingTab", "tab\t", AnswerForm::Plain, "tab\t\r\n"},
        FormCase{"HighAndControlBytes", "\x82t\xe9\x01\x7f\xff", AnswerForm::Plain,
                 "\x82t\xe9\x01\x7f\xff\r\n"},
        FormCase{"Comma", "Maybe, maybe not", AnswerForm::Quoted, "\"Maybe, maybe not\"\r\n"},
        FormCase{"CommaAlone", ",", AnswerForm::Quoted, "\",\"\r\n"},
        FormCase{"LeadingBlanks", "  lead", AnswerForm::Quoted, "\"  lead\"\r\n"},
        FormCase{"TrailingBlank", "trail ", AnswerForm::Quoted, "\"trail \"\r\n"},
        FormCase{"BlanksOnly", "   ", AnswerForm::Quoted, "\"   \"\r\n"},
        FormCase{"LeadingTab", "\tTab", AnswerForm::Quoted, "\"\tTab\"\r\n"},
        FormCase{"LineBreaks", "one\r\ntwo\nthree\r", AnswerForm::Quoted,
                 "\"one\r\ntwo\nthree\r\"\r\n"},
        FormCase{"LineFeedFirst", "\nx", AnswerForm::Quoted, "\"\nx\"\r\n"},
        FormCase{"Nul", "a\0b"s, AnswerForm::None, ""},
        FormCase{"CtrlZ", "a\x1a", AnswerForm::None, ""},
        FormCase{"QuoteFirst", "\"quoted", AnswerForm::None, ""},
        FormCase{"LoneQuote", "\"", AnswerForm::None, ""},
        FormCase{"QuoteAndComma", "a,\"b", AnswerForm::None, ""},
        FormCase{"QuoteAndLeadingBlank", " say \"hi\"", AnswerForm::None, ""},
        FormCase{"QuoteAndTrailingBlank", "say \"hi\" ", AnswerForm::None, ""},
        FormCase{"QuoteAndLineBreak", "a\"\r\nb", AnswerForm::None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornak
