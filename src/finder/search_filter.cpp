/*
 * Words the refusals of search filters: a bullet count outside 0 to StoredBulletMax, both ends
 * allowed, or a key that names no flag.
 */
#include "finder/search_filter.h"

namespace ww {

// The count is taken as 64 bits, so one too large for an int is still compared and quoted in full.
std::optional<std::string> SearchBulletFault(std::int64_t bullet, TLanguage language) {
  if (bullet >= 0 && bullet <= StoredBulletMax) {
    return std::nullopt;
  }
  return Word("search.bullet_range", language,
              {{"max", std::to_string(StoredBulletMax)}, {"bullet", std::to_string(bullet)}});
}

std::string UnknownFilterKeyLine(const std::string& key, TLanguage language) {
  return Word("search.unknown_key", language, {{"key", key}});
}

}  // namespace ww
