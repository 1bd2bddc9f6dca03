#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ww {

// The name the system shows for the running program (task bar, standard error box caption):
// the window caption without the version. UTF-8.
void SetApplicationTitle(std::string_view title);
const std::string& ApplicationTitle();

// Called with every new title, so that a window toolkit can show it (e.g. as Qt's application
// display name); an empty function stops it.
void OnApplicationTitleChanged(std::function<void(const std::string&)> listener);

}  // namespace ww
