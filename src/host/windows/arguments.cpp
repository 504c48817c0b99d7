/*
 * Rebuilds the arguments as UTF-8 from Windows' own wide command line, falling back to argv if
 * that cannot be split.
 */
#include "host/system/arguments.h"

#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include "host/windows/wide_text.h"

namespace vornak {

Arguments::Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 0; i < count; ++i) texts_.push_back(utf8_from_wide(wide[i]));
    LocalFree(wide);
  } else {
    texts_.assign(argv, argv + argc);
  }
  // Pointers are taken only once texts_ is complete, since growing it could move the strings.
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

}  // namespace vornak
