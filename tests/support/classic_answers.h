// The twelve classic answers as the tests expect them, written out here on their own so a
// change to the program's list shows up as a failure.
#pragma once

#include <array>
#include <string_view>

namespace vornak::test {

inline constexpr std::array<std::string_view, 12> kClassic = {
    "Ask again later",    "Yes",
    "It is decidedly so", "Outlook not so good",
    "Very doubtful",      "Signs point to yes",
    "Most likely",        "As I see it yes",
    "Dont count on it",   "My sources say no",
    "Ask again later",    "Better not tell you now",
};

}  // namespace vornak::test
