#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codec/bit_layout.h"
#include "rules/catalogue.h"

namespace ww {

// The largest bullet count a password holds: its bits in the layout.
inline constexpr int StoredBulletMax = (1 << BulletBits) - 1;

// Why a search cannot ask for this decoded bullet count (UTF-8, in `language`), or nothing when
// it can. The page and wwpass refuse the same counts with the same words.
std::optional<std::string> SearchBulletFault(std::int64_t bullet,
                                             TLanguage language = TLanguage::Japanese);

// Why a search cannot filter on a state key, for a key that names no flag.
std::string UnknownFilterKeyLine(const std::string& key, TLanguage language = TLanguage::Japanese);

}  // namespace ww
