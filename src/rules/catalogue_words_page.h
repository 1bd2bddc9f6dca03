#pragma once

// The texts of the web page.

#include <array>

#include "rules/catalogue_word_row.h"

namespace ww::catalogue {

// clang-format off
inline constexpr std::array<TWordTexts, 1> PageWords = {{
    {"page.language", "日本語", "English"},
}};
// clang-format on

}  // namespace ww::catalogue
