#pragma once

// The texts of wwpass's text output.

#include <array>

#include "rules/catalogue_word_row.h"

namespace ww::catalogue {

// clang-format off
inline constexpr std::array<TWordTexts, 1> CliWords = {{
    {"cli.password", "パスワード", "Password"},
}};
// clang-format on

}  // namespace ww::catalogue
