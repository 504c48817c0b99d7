/*
 * Reads this process's own counters: the rchar line of /proc/self/io, and glibc's mallinfo2, which
 * counts mapped blocks apart from the rest.
 */
#include "support/process_usage.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace vornak::test {

std::optional<std::uint64_t> bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return std::nullopt;
}

std::size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace vornak::test
