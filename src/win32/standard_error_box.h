#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ww {

// The text of the standard error box: the error's message, with a full stop unless it ends
// in one (or in other punctuation below it).
std::string StandardErrorText(std::string_view message);

// Shows the standard error box, captioned with the application's title, for an error that
// escaped a step; the program goes on after it.
void ShowStandardError(std::string_view message);

// Runs the step, showing any error that escapes it; false when one did. A window procedure
// runs every handler through it, since no exception may cross Windows' own frames.
bool RunShowingErrors(const std::function<void()>& step);

}  // namespace ww
