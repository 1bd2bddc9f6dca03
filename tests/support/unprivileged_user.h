#pragma once

#include <sys/types.h>

namespace ww::test {

// The user and group a case runs as when it must not be root: root ignores file modes, so a
// protected file or folder can only be tested without it.
inline constexpr uid_t NobodyUser = 65534;
inline constexpr gid_t NobodyGroup = 65534;

}  // namespace ww::test
