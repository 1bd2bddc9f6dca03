#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace ww {

// The text the standard error box shows for a message: a "." is added when the message's
// last character sorts above ".".
std::string StandardErrorText(std::string_view message);

// The application object's standard error box: the message, the application title as caption,
// the error icon and one OK button. Never writes the error log.
void ShowStandardError(std::string_view message);

// Runs a step; an error escaping it is shown in the standard error box and goes no further.
// Returns false when the step was cut short that way.
bool RunShowingErrors(const std::function<void()>& step);

}  // namespace ww
