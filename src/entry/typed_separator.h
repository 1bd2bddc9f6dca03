#pragma once

#include <string_view>

namespace ww {

// Whether one typed UTF-8 character only keeps letters apart, as a space does: a tab, a line
// break, a hyphen or dash, a slash, a dot or a comma of either width, which players put
// between the groups of a password they copy or write down. The prolonged sound mark ー is a
// character of the kana, not one of these, and stays a character that is no letter.
bool IsTypedSeparator(std::string_view character);

}  // namespace ww
