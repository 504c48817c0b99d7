// The save fuzz target's checks on its seed corpus.
#include "../../fuzz/answer_save_fuzz.cpp"
#include "support/fuzz_corpus.h"

TEST(FuzzCorpus, AnswerSave) {
  vornak::test::replay_fuzz_corpus("answer_save");
}
