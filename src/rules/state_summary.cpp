/*
 * Renders a state as text through the catalogue's worded templates. StateSummary gathers the
 * ticked names of one group at a time and writes them out when the group changes, while
 * ShortStateSummary gives only counts.
 */
#include "rules/state_summary.h"

#include <string_view>

#include "codec/window_order.h"

namespace ww {

std::string StateSummary(const TPasswordData& state, TLanguage language) {
  const std::string_view boxSeparator = Word("state.box_separator", language);
  const std::string_view groupSeparator = Word("state.group_separator", language);
  std::string summary;
  TFlagGroup group{};
  std::string ticked;
  auto closeGroup = [&] {
    if (!ticked.empty()) {
      summary += Word("state.group", language,
                      {{"group", std::string(GroupName(group, language))}, {"boxes", ticked}});
      // Follows the last group too, where it parts the groups from the bullets.
      summary += groupSeparator;
    }
    ticked.clear();
  };
  // Relies on each group's flags standing side by side in WindowFlagOrder; a split group could be
  // listed twice.
  for (const TFlag flag : WindowFlagOrder) {
    const TFlagInfo& info = FlagTable[static_cast<std::size_t>(flag)];
    if (info.Group != group) {
      closeGroup();
      group = info.Group;
    }
    if (state[flag]) {
      ticked += ticked.empty() ? std::string_view() : boxSeparator;
      ticked += BoxName(flag, language);
    }
  }
  // The loop closes a group only on meeting the next one, so the last is closed here.
  closeGroup();
  return summary + Word("state.bullets", language, {{"bullets", std::to_string(state.BULLET)}});
}

std::string ShortStateSummary(const TPasswordData& state, TLanguage language) {
  return Word("state.short", language,
              {{"key_group", std::string(GroupName(TFlagGroup::Key, language))},
               {"keys", std::to_string(KeyCount(state))},
               {"party_group", std::string(GroupName(TFlagGroup::Party, language))},
               {"party", std::to_string(PartyCount(state))},
               {"bullets", std::to_string(state.BULLET)}});
}

}  // namespace ww
