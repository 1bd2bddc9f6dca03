#include "json/marks_json.h"

#include <string>

namespace ww {

TJson MarksToJson(const THighlightMarks& marks) {
  TJsonObject json(marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i] == HighlightLevel::None) {
      continue;
    }
    const auto target = static_cast<HighlightTarget>(i);
    json.Add(HighlightTargetName(target), marks[i] == HighlightLevel::Error ? "Error" : "Warning");
  }
  return json.Take();
}

}  // namespace ww
