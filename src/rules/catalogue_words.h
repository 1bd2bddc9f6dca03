#pragma once

// Every other text a person reads on the page or from wwpass, as data in both languages, keyed
// by a stable ASCII name. Each front end keeps its rows in a file of its own and they are
// joined here, so that a key is unique across all of them and a C++ caller's key is checked at
// compile time (TWordKey).

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "rules/catalogue_word_row.h"
#include "rules/catalogue_words_cli.h"
#include "rules/catalogue_words_page.h"

namespace ww::catalogue {

// Texts every front end shows. A group's key is "group." and its box's name; its Japanese is the
// window's caption.
// clang-format off
inline constexpr std::array<TWordTexts, 7> SharedWords = {{
    {"group.Key", "鍵", "Keys"},
    {"group.Party", "仲間", "Party"},
    {"group.Weapon", "飛び道具", "Weapons"},
    {"group.Item", "アイテム", "Items"},
    {"group.BigViper", "ビッグバイパー", "Vic Viper"},
    {"group.TwinBee", "ツインビー", "TwinBee"},
    {"group.Unknown", "不明", "Unknown"},
}};
// clang-format on

namespace detail {

// The algorithms of std, not std::ranges: emscripten's libc++ has no constexpr range algorithms.
template <std::size_t... Sizes>
constexpr auto JoinRows(const std::array<TWordTexts, Sizes>&... parts) {
  std::array<TWordTexts, (Sizes + ...)> all{};
  auto out = all.begin();
  ((out = std::copy(parts.begin(), parts.end(), out)), ...);
  return all;
}

}  // namespace detail

// The words looked up at run time. The page's scripts' own words stay out: only the page's
// catalogue record reads them, and a core that never looks them up does not carry them.
inline constexpr auto Words = detail::JoinRows(SharedWords, CliWords, PageWords);
// Every row, for the checks below, which run when the program is compiled.
inline constexpr auto AllWords = detail::JoinRows(Words, PageScriptWords);

constexpr const TWordTexts* FindWord(std::string_view key) {
  const auto* found = std::find_if(Words.begin(), Words.end(),
                                   [key](const TWordTexts& row) { return row.Key == key; });
  return found == Words.end() ? nullptr : found;
}

namespace detail {

constexpr bool KeysUnique() {
  for (std::size_t i = 0; i < AllWords.size(); ++i) {
    for (std::size_t j = i + 1; j < AllWords.size(); ++j) {
      if (AllWords[i].Key == AllWords[j].Key) {
        return false;
      }
    }
  }
  return true;
}
static_assert(KeysUnique(), "two rows of the catalogue share a key");

constexpr bool EveryRowInBothLanguages() {
  return std::all_of(AllWords.begin(), AllWords.end(), [](const TWordTexts& row) {
    return !row.Japanese.empty() && !row.English.empty();
  });
}
static_assert(EveryRowInBothLanguages(), "a row of the catalogue lacks a language");

}  // namespace detail

}  // namespace ww::catalogue
