// The line item fuzz target's checks on its seed corpus.
#include "../../fuzz/line_item_fuzz.cpp"
#include "support/fuzz_corpus.h"

TEST(FuzzCorpus, LineItem) {
  vornak::test::replay_fuzz_corpus("line_item");
}
