// Text between the program's byte strings and Windows' UTF-16.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vornak {

// UTF-8 to UTF-16 and back; a byte that is no UTF-8 becomes U+FFFD.
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);

// A file name as the program spells it (UTF-8; "answ.dat") as a path.
std::filesystem::path path_from_utf8(std::string_view name);

}  // namespace vornak
