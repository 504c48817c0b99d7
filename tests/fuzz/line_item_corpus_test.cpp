// The line item fuzz target's checks on its seed corpus.
#include "../../fuzz/line_item_fuzz.cpp"
#include "fuzz_corpus.h"

TEST(FuzzCorpus, LineItem) {
  vornak::testing::replay_fuzz_corpus("line_item");
}
