/*
 * Writes findings and report lines as streamed JSON text, and offers the same parts as trees. The
 * tree versions run the streaming writers and parse their output, so a change to a writer reaches
 * both forms.
 */
#include "json/findings_json.h"

#include <string>

#include "codec/password_data.h"

namespace ww {
namespace {

// Writes exactly one value, and expects its key to have been written just before. What Number
// means depends on Kind: a plain number, an index into the flag table, or a parity where anything
// but 0 is odd.
void WriteValue(TJsonText& json, const TFindingValue& value) {
  switch (value.Kind) {
    case TFindingValueKind::Number:
      json.Number(value.Number);
      return;
    case TFindingValueKind::Flag:
      json.String(FlagTable[static_cast<std::size_t>(value.Number)].Key);
      return;
    case TFindingValueKind::Parity:
      json.String(value.Number != 0 ? "odd" : "even");
      return;
    case TFindingValueKind::Letters:
      json.String(value.Text);
      return;
  }
  // Reached only by a kind outside the cases above; the null keeps the key from standing without a
  // value.
  json.Null();
}

}  // namespace

void WriteFindings(TJsonText& json, const std::vector<TFinding>& findings) {
  json.BeginArray();
  for (const TFinding& finding : findings) {
    json.BeginObject()
        .Key("rule")
        .String(FindingRuleName(finding.Rule))
        .Key("level")
        .String(FindingLevelName(finding.Level))
        .Key("values")
        .BeginObject();
    for (const TFindingValue& value : finding.Values) {
      WriteValue(json.Key(value.Name), value);
    }
    json.EndObject().EndObject();
  }
  json.EndArray();
}

TJson FindingsToJson(const std::vector<TFinding>& findings) {
  return TreeOfText(WriteFindings, findings);
}

// Japanese lines are copied from the report as stored. For another language each line is worded
// from its finding, so lines and findings run in the same order there.
void WriteLines(TJsonText& json, const TConsistencyReport& report, TLanguage language) {
  json.BeginArray();
  if (language == TLanguage::Japanese) {
    for (const std::string& line : report.Lines) {
      json.String(line);
    }
  } else {
    for (const TFinding& finding : report.Findings) {
      json.String(FindingLine(finding, language));
    }
  }
  json.EndArray();
}

TJson LinesToJson(const TConsistencyReport& report, TLanguage language) {
  return TreeOfText(WriteLines, report, language);
}

}  // namespace ww
