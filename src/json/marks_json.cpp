#include "json/marks_json.h"

#include <string>

#include "rules/catalogue.h"

namespace ww {

// Targets at level None are left out, so unmarked input gives an empty object.
void WriteMarks(TJsonText& json, const THighlightMarks& marks) {
  json.BeginObject();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i] != THighlightLevel::None) {
      json.Key(HighlightTargetName(static_cast<THighlightTarget>(i)))
          .String(FindingLevelName(marks[i]));
    }
  }
  json.EndObject();
}

TJson MarksToJson(const THighlightMarks& marks) {
  return TreeOfText(WriteMarks, marks);
}

// Lenient by design of its checks: a non-object gives no marks, and unknown members, non-string
// values and unknown level names are ignored.
THighlightMarks MarksFromJson(const TJson& json) {
  THighlightMarks marks{};
  if (!json.is_object()) {
    return marks;
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const auto found = json.find(HighlightTargetName(static_cast<THighlightTarget>(i)));
    if (found == json.end() || !found->is_string()) {
      continue;
    }
    for (const THighlightLevel level : {THighlightLevel::Warning, THighlightLevel::Error}) {
      if (found->get_ref<const std::string&>() == FindingLevelName(level)) {
        marks[i] = level;
      }
    }
  }
  return marks;
}

void WriteShownMarks(TJsonText& json, const THighlightMarks& marks) {
  THighlightMarks shown{};
  for (std::size_t i = 0; i < HighlightTargetCount; ++i) {
    shown[i] = ShownLevel(marks, static_cast<THighlightTarget>(i));
  }
  WriteMarks(json, shown);
}

TJson ShownMarksToJson(const THighlightMarks& marks) {
  return TreeOfText(WriteShownMarks, marks);
}

TJson ShownMarksOfTextToJson(std::string_view marksJson) {
  return ShownMarksToJson(MarksFromJson(TJson::parse(marksJson, nullptr, false)));
}

}  // namespace ww
