#include "host/system/output_file.h"

namespace vornak {

std::FILE* open_output_file(const std::filesystem::path& path) {
  return _wfopen(path.c_str(), L"wbN");  // N: not inherited
}

}  // namespace vornak
