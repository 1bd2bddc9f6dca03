#include "json/findings_json.h"

#include "codec/password_data.h"
#include "rules/catalogue.h"

namespace ww {
namespace {

TJson ValueToJson(const TFindingValue& value) {
  switch (value.Kind) {
    case TFindingValueKind::Number:
      return value.Number;
    case TFindingValueKind::Flag:
      return FlagTable[static_cast<std::size_t>(value.Number)].Key;
    case TFindingValueKind::Parity:
      return value.Number != 0 ? "odd" : "even";
    case TFindingValueKind::Letters:
      return value.Text;
  }
  return nullptr;
}

}  // namespace

TJson FindingsToJson(const std::vector<TFinding>& findings) {
  TJson list = TJson::array();
  for (const TFinding& finding : findings) {
    TJsonObject values(finding.Values.size());
    for (const TFindingValue& value : finding.Values) {
      values.Add(value.Name, ValueToJson(value));
    }
    list.push_back(TJsonObject(3)
                       .Add("rule", FindingRuleName(finding.Rule))
                       .Add("level", FindingLevelName(finding.Level))
                       .Add("values", values.Take())
                       .Take());
  }
  return list;
}

}  // namespace ww
