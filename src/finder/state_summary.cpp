/*
 * Lists the ticked flags in one line, each group as its caption with the flags in brackets, skips
 * groups with none ticked, and ends with the bullet count in any case.
 */
#include "finder/state_summary.h"

namespace ww {

std::string StateSummary(const TPasswordData& state) {
  std::string summary;
  for (const TFlagGroupInfo& group : FlagGroupTable) {
    std::string ticked;
    for (const TFlagInfo& info : FlagTable) {
      if (info.Group == group.Group && state[info.Flag]) {
        ticked += (ticked.empty() ? "" : " ") + std::string(info.Caption);
      }
    }
    if (!ticked.empty()) {
      summary += std::string(group.Caption) + "[" + ticked + "] ";
    }
  }
  return summary + "弾丸 " + std::to_string(state.BULLET);
}

}  // namespace ww
