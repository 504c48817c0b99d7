// vornak in a web page: the page's script (src/host/web/page/page.js) calls this once per
// run, after the start key, and awaits it; the waits inside suspend into the browser.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "host/web/web_host.h"
#include "program/answers.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"
#include "screens/responses/answer_reader.h"

namespace {

// Bytes in memory as a file.
class BytesReader final : public vornak::FileReader {
 public:
  explicit BytesReader(std::span<const char> bytes) : bytes_(bytes) {}
  std::size_t read_some(std::span<char> buffer) override {
    const std::size_t n = std::min(buffer.size(), bytes_.size());
    std::memcpy(buffer.data(), bytes_.data(), n);
    bytes_ = bytes_.subspan(n);
    return n;
  }

 private:
  std::span<const char> bytes_;
};

}  // namespace

// `calm`: non-zero for the calm picture.
extern "C" EMSCRIPTEN_KEEPALIVE int vornak_web_run(int calm) {
  vornak::WebHost host(calm != 0);
  return vornak::run_program(host, vornak::TitleScreen);
}

// How many answers the program reads from a file of these bytes, at most the twelve it
// takes; -1 when one answer is too long for the memory left.
extern "C" EMSCRIPTEN_KEEPALIVE int vornak_web_count_answers(const char* bytes, int size) {
  BytesReader file({bytes, static_cast<std::size_t>(std::max(size, 0))});
  vornak::AnswerReader reader(file);
  int count = 0;
  try {
    while (count < vornak::Answers::kSlots && reader.next_answer()) ++count;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return count;
}
