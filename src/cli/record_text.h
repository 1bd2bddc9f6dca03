#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/password_text.h"

namespace ww {

// The head of a record for people: "パスワード: …", "暗号化: n", "チェックサム: …". UTF-8.
void AppendRecordHead(std::string& out, std::string_view sjisPassword, int encryption,
                      std::string_view checkSumText);
void AppendPasswordLine(std::string& out, std::string_view sjisPassword);
void AppendLines(std::string& out, const std::vector<std::string>& lines);

}  // namespace ww
