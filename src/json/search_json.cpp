/*
 * Decodes one search match and lays it out as JSON, in two steps. SearchMatchRecord does the
 * decoding and checking; SearchMatchToJson only formats the finished record, so a caller can also
 * use the decoded state, for a summary say, without decoding again.
 */
#include "json/search_json.h"

#include "codec/layout.h"
#include "codec/letters.h"
#include "json/findings_json.h"
#include "json/password_text.h"
#include "json/state_json.h"

namespace ww {

TSearchMatchRecord SearchMatchRecord(const TSearchMatch& match) {
  TSearchMatchRecord record;
  record.Password = std::string(CodeToLetters(match.Code).View());
  record.Encryption = match.Encryption;
  // Decoded under the match's own encryption number. The check below reads this state, so it has
  // to come second.
  record.State = DecodePassword(match.Code, match.Encryption);
  record.Report = CheckConsistency(record.State);
  return record;
}

TJson SearchMatchToJson(const TSearchMatchRecord& record, TLanguage language) {
  TJson json = TJson::object();
  json["password"] = PasswordText(record.Password);
  json["display"] = DisplayText(record.Password);
  json["encryption"] = record.Encryption;
  json["state"] = StateToJson(record.State);
  json["lines"] = LinesToJson(record.Report, language);
  json["findings"] = FindingsToJson(record.Report.Findings);
  json["has_error"] = record.Report.HasError;
  json["fits"] = !record.Report.HasError;
  return json;
}

}  // namespace ww
