// The line editor fuzz target's checks on its seed corpus.
#include "../../fuzz/line_editor_fuzz.cpp"
#include "support/fuzz_corpus.h"

TEST(FuzzCorpus, LineEditor) {
  vornak::test::replay_fuzz_corpus("line_editor");
}
