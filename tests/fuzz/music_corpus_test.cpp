// The music fuzz target's checks on its seed corpus.
#include "../../fuzz/music_fuzz.cpp"
#include "support/fuzz_corpus.h"

TEST(FuzzCorpus, Music) {
  vornak::test::replay_fuzz_corpus("music");
}
