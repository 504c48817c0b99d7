/*
 * Creates an empty file if the name is free, and tells a taken name (false) from any other failure
 * (an exception).
 */
#include "host/system/new_file.h"

#include <windows.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace vornak {

bool create_new_file(const std::filesystem::path& path) {
  // CREATE_NEW checks and creates in one step, so two callers cannot both get true for one new
  // path.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    throw std::runtime_error("cannot write " + path.string() + ": " +
                             std::system_category().message(static_cast<int>(error)));
  }
  CloseHandle(handle);
  return true;
}

}  // namespace vornak
