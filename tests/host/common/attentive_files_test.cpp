// The files a host reads with a turn of its own between the pieces.
#include "host/common/attentive_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/string_source.h"

namespace vornak {
namespace {

// One file of ten pieces of four bytes.
class TenPieces final : public FileService {
 public:
  std::unique_ptr<FileReader> open_for_reading(std::string_view) override {
    return std::make_unique<test::StringSource>(std::string(40, 'x'), 4);
  }
  void replace(std::string_view, std::string_view content) override { replaced = content; }
  std::string replaced;
};

std::size_t read_all(FileReader& reader) {
  std::size_t total = 0;
  char buffer[16];
  while (const std::size_t n = reader.read_some(buffer)) total += n;
  return total;
}

TEST(AttentiveFiles, TheHostHasATurnBetweenPiecesAndMayCutTheFileShort) {
  struct Case {
    int stop_at_turn;  // 0: never
    std::size_t read;
    int turns;
  };
  const Case cases[] = {{0, 40, 10}, {1, 4, 1}, {3, 12, 3}};
  for (const Case& c : cases) {
    TenPieces files;
    int turns = 0;
    AttentiveFiles attentive(files, [&] { return ++turns == c.stop_at_turn; });
    const auto reader = attentive.open_for_reading("answ.dat");
    EXPECT_EQ(read_all(*reader), c.read) << c.stop_at_turn;
    // After the tenth piece one more turn finds the end.
    EXPECT_EQ(turns, c.turns) << c.stop_at_turn;
    if (c.stop_at_turn != 0) {
      // A file cut short stays ended, and the host is not asked again.
      char more[4];
      EXPECT_EQ(reader->read_some(more), 0u);
      EXPECT_EQ(turns, c.turns) << c.stop_at_turn;
    }
  }
}

TEST(AttentiveFiles, ASaveGoesStraightThrough) {
  TenPieces files;
  AttentiveFiles attentive(files, [] { return true; });
  attentive.replace("answ.dat", "Yes\r\n");
  EXPECT_EQ(files.replaced, "Yes\r\n");
}

}  // namespace
}  // namespace vornak
