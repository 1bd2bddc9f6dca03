#include "finder/search_filter.h"

namespace ww {

std::optional<std::string> SearchBulletFault(std::int64_t bullet) {
  if (bullet >= 0 && bullet <= StoredBulletMax) {
    return std::nullopt;
  }
  return "弾丸の数は0～" + std::to_string(StoredBulletMax) + "で指定してください（" +
         std::to_string(bullet) + "は持てません）。";
}

std::string UnknownFilterKeyLine(const std::string& key) {
  return "「" + key + "」という状態の項目はありません。";
}

}  // namespace ww
