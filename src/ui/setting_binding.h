#pragma once

#include <string_view>

#include "form/setting_binding.h"

class QWidget;

namespace ww {

// An edge of a window, in screen pixels: the window's own edge is the default, so a missing
// key leaves the window where it stands. The form's rows (form/setting_binding.h) bind the
// rest of the file.
TSettingBinding BindLeftEdge(std::string_view section, std::string_view key, QWidget& window);
TSettingBinding BindTopEdge(std::string_view section, std::string_view key, QWidget& window);

}  // namespace ww
