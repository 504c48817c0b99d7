// The number form fuzz target's checks on its seed corpus.
#include "../../fuzz/number_form_fuzz.cpp"
#include "support/fuzz_corpus.h"

TEST(FuzzCorpus, NumberForm) {
  vornak::test::replay_fuzz_corpus("number_form");
}
