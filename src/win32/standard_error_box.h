#pragma once

#include <functional>
#include <string_view>

#include "services/standard_error.h"

namespace ww {

// The standard error box (services/standard_error.h), captioned with the program's name until
// the window has its title.
void ShowStandardError(std::string_view message);

// Runs the step, showing any error that escapes it; false when one did. A window procedure runs
// every handler through it, since no exception may cross Windows' own frames.
bool RunShowingErrors(const std::function<void()>& step);

}  // namespace ww
