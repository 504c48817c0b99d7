// Number items the fuzzer found read wrongly.
#include <gtest/gtest.h>

#include "runtime/input/number_item.h"

namespace vornak {
namespace {

// The type mark is judged before the range: a decimal beyond single precision with a % or
// & mark is a type mismatch (it is no plain whole number), and only without a mark, or with
// ! or #, an overflow.
TEST(NumberItemRegression, TypeMarkIsJudgedBeforeOverflow) {
  const struct {
    const char* line;
    NumberItemError::Kind kind;
  } cases[] = {
      {"1e39%", NumberItemError::Kind::TypeMismatch},
      {"1 . e 52&", NumberItemError::Kind::TypeMismatch},
      {"-4e38&", NumberItemError::Kind::TypeMismatch},
      {"1e39!", NumberItemError::Kind::Overflow},
      {"1e39#", NumberItemError::Kind::Overflow},
      {"1e39", NumberItemError::Kind::Overflow},
  };
  for (const auto& c : cases) {
    try {
      parse_number_item(c.line, 0);
      ADD_FAILURE() << c.line << " was read";
    } catch (const NumberItemError& e) {
      EXPECT_EQ(e.kind, c.kind) << c.line << " failed with " << e.message();
    }
  }
}

}  // namespace
}  // namespace vornak
