#pragma once

#include <cstdint>
#include <string_view>

#include "codec/password_data.h"

namespace ww {

struct TFieldSetting {
  TFlag Flag{};
  bool Value = true;
};

// "FIELD", "FIELD=1" or "FIELD=0", FIELD a settings key of a flag in any letter case.
// Throws TUsageError for an unknown field or a value other than 0 and 1.
TFieldSetting ParseFieldArgument(std::string_view argument);

// A bullet count as the bullet field normalizes it (blanks and leading zeros go, a minus sign
// stays). Text the field would silently turn into "0" because it is no number (or lies outside
// the signed 32-bit range) is refused with TUsageError instead; empty text means 0.
std::int32_t BulletFromArgument(std::string_view text);

}  // namespace ww
