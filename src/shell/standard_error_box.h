#pragma once

#include <functional>
#include <string_view>

#include "services/standard_error.h"

namespace ww {

// The application object's standard error box (services/standard_error.h), captioned with the
// application's name until the window has its title.
void ShowStandardError(std::string_view message);

// Runs a step, showing an error that escapes it in the standard error box; false when one did.
bool RunShowingErrors(const std::function<void()>& step);

}  // namespace ww
