// The music fuzz target's checks on its seed corpus.
#include "../../fuzz/music_fuzz.cpp"
#include "fuzz_corpus.h"

TEST(FuzzCorpus, Music) {
  vornak::testing::replay_fuzz_corpus("music");
}
