// Comparing shots with each other and with PNG fixtures under tests/fixtures/, saying
// which pixels differ when they do.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "host/common/shot.h"

namespace vornak::test {

// Where fixture `name` (a relative path such as "screens/main_menu.png") lives.
std::filesystem::path fixture_path(std::string_view name);

// Success when size, attributes and all sixteen colours agree; otherwise a description:
// the size, the number of differing pixels, their bounding box, the first `listed` of them
// with their text cells, and the colour entries that differ.
::testing::AssertionResult shots_equal(const Shot& expected, const Shot& actual, int listed = 10);

// Compares `actual` with the fixture PNG. With VORNAK_UPDATE_FIXTURES=1 in the environment
// it writes the fixture instead (and succeeds). On a mismatch the actual picture is written
// next to a temporary path named in the message, for viewing.
::testing::AssertionResult matches_fixture(const Shot& actual, std::string_view name,
                                           int listed = 10);

// Writes a shot as the replay does (paletted PNG).
void save_shot(const Shot& shot, const std::filesystem::path& path);

}  // namespace vornak::test
