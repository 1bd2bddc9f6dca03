#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ww {

// The password as the password field shows it: its first 14 letters grouped 5-5-4, UTF-8.
std::string DisplayText(std::string_view sjisPassword);
// A Shift_JIS password text as UTF-8, every letter.
std::string PasswordText(std::string_view sjisPassword);

// The head of a record for people: "パスワード: …", "暗号化: n", "チェックサム: …". UTF-8.
void AppendRecordHead(std::string& out, std::string_view sjisPassword, int encryption,
                      std::string_view checkSumText);
void AppendPasswordLine(std::string& out, std::string_view sjisPassword);
void AppendLines(std::string& out, const std::vector<std::string>& lines);

}  // namespace ww
