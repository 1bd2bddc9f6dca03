#include "rules/state_summary.h"

#include "codec/window_order.h"

namespace ww {

std::string StateSummary(const TPasswordData& state) {
  std::string summary;
  TFlagGroup group{};
  std::string ticked;
  auto closeGroup = [&] {
    if (!ticked.empty()) {
      summary += std::string(FlagGroupInfo(group).Caption) + "[" + ticked + "] ";
    }
    ticked.clear();
  };
  for (const TFlag flag : WindowFlagOrder) {
    const TFlagInfo& info = FlagTable[static_cast<std::size_t>(flag)];
    if (info.Group != group) {
      closeGroup();
      group = info.Group;
    }
    if (state[flag]) {
      ticked += (ticked.empty() ? "" : " ") + std::string(info.Caption);
    }
  }
  closeGroup();
  return summary + "弾丸 " + std::to_string(state.BULLET);
}

std::string ShortStateSummary(const TPasswordData& state) {
  return std::string(FlagGroupInfo(TFlagGroup::Key).Caption) + std::to_string(KeyCount(state)) +
         " " + std::string(FlagGroupInfo(TFlagGroup::Party).Caption) +
         std::to_string(PartyCount(state)) + " 弾丸" + std::to_string(state.BULLET);
}

}  // namespace ww
