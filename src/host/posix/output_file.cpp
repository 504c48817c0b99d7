#include "host/system/output_file.h"

namespace vornak {

std::FILE* open_output_file(const std::filesystem::path& path) {
  return std::fopen(path.c_str(), "wbe");  // e: close on exec
}

}  // namespace vornak
