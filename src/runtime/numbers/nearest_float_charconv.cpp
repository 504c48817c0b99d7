#include <charconv>
#include <system_error>

#include "runtime/numbers/nearest_float.h"

namespace vornak {

float nearest_float(const std::string& text) {
  float value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  // Out of range leaves `value` as it was: 0, which the caller takes for out of range.
  return error == std::errc{} ? value : 0.0f;
}

}  // namespace vornak
