#pragma once

#include <vector>

#include "form/setting_binding.h"

namespace ww {

class TFormModel;

// The form's rows of the settings file, in the file's order: the real-time option, then the
// state of the analysis page (each flag under its settings key, the bullet count, the
// encryption item), each with the core's default. A window puts its own rows (the version of
// the last writer, its position) before them.
std::vector<TSettingBinding> FormSettingBindings(TFormModel& form);

}  // namespace ww
