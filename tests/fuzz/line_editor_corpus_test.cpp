// The line editor fuzz target's checks on its seed corpus.
#include "../../fuzz/line_editor_fuzz.cpp"
#include "fuzz_corpus.h"

TEST(FuzzCorpus, LineEditor) {
  vornak::testing::replay_fuzz_corpus("line_editor");
}
