#pragma once

#include <string>
#include <string_view>

namespace ww {

// The name the system shows for the running program (task bar, standard error box caption):
// the window caption without the version. UTF-8.
void SetApplicationTitle(std::string_view title);
const std::string& ApplicationTitle();

}  // namespace ww
