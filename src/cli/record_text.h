#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "codec/letters.h"
#include "json/password_text.h"
#include "rules/catalogue.h"
#include "rules/finding.h"

namespace ww {

// The head of a record for people: "パスワード: …", "暗号化: n", "チェックサム: …" (or
// "Password: …" and so on in English). UTF-8.
void AppendRecordHead(std::string& out, std::string_view sjisPassword, int encryption,
                      std::string_view checkSumText, TLanguage language = TLanguage::Japanese);
// A password grouped as the game shows it, with its Hepburn reading beside it for a reader of
// a language that gets one. UTF-8.
std::string ShownPassword(std::string_view sjisPassword, TLanguage language = TLanguage::Japanese);
void AppendPasswordLine(std::string& out, std::string_view sjisPassword,
                        TLanguage language = TLanguage::Japanese);
// A line under a displayed password with "＾" under each changed letter and "　" elsewhere,
// the groups' spaces kept.
std::string ChangedMarkLine(const std::array<bool, PasswordLength>& changed);
// Each finding's line in `language`, after `indent`, in the order given.
void AppendFindingLines(std::string& out, const std::vector<TFinding>& findings, TLanguage language,
                        std::string_view indent = {});

}  // namespace ww
