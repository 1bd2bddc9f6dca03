#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ww {

// The text of the standard error box: the error's message, with a full stop added when its last
// character sorts above "." (every character beyond ASCII does).
std::string StandardErrorText(std::string_view message);

// The standard error box for an error that escaped a step: the message, the application's title
// as caption (`fallbackCaption` while there is none), the error icon and one OK button. Never
// writes the error log; the program goes on after it.
void ShowStandardError(std::string_view message, std::string_view fallbackCaption);

// Runs a step; an error escaping it is shown in the standard error box and goes no further.
// Returns false when the step was cut short that way.
bool RunShowingErrors(const std::function<void()>& step, std::string_view fallbackCaption);

}  // namespace ww
