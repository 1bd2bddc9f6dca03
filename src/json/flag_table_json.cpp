/*
 * Lists the group boxes with their check boxes, taking the order of both from the window's tables
 * and the names and captions from the flag tables.
 */
#include "json/flag_table_json.h"

#include <cstddef>
#include <utility>

#include "codec/password_data.h"
#include "codec/window_order.h"

namespace ww {

TJson FlagTableToJson() {
  TJson groups = TJson::array();
  for (const TFlagGroup group : WindowGroupOrder) {
    TJson flags = TJson::array();
    // Each group scans the whole window order and keeps its own flags, so they stay in window
    // order even if groups are interleaved there.
    for (const TFlag flag : WindowFlagOrder) {
      const TFlagInfo& info = FlagTable[static_cast<std::size_t>(flag)];
      if (info.Group == group) {
        flags.push_back(TJsonObject(2).Add("key", info.Key).Add("caption", info.Caption).Take());
      }
    }
    const TFlagGroupInfo& row = FlagGroupInfo(group);
    groups.push_back(TJsonObject(4)
                         .Add("name", row.Name)
                         .Add("caption", row.Caption)
                         .Add("column", InShipColumn(group) ? "ships" : "state")
                         .Add("flags", std::move(flags))
                         .Take());
  }
  return groups;
}

}  // namespace ww
