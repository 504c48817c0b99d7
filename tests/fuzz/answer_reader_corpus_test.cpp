// The answer reader fuzz target's checks on its seed corpus.
#include "../../fuzz/answer_reader_fuzz.cpp"
#include "support/fuzz_corpus.h"

TEST(FuzzCorpus, AnswerReader) {
  vornak::test::replay_fuzz_corpus("answer_reader");
}
