// The save fuzz target's checks on its seed corpus.
#include "../../fuzz/answer_save_fuzz.cpp"
#include "fuzz_corpus.h"

TEST(FuzzCorpus, AnswerSave) {
  vornak::testing::replay_fuzz_corpus("answer_save");
}
