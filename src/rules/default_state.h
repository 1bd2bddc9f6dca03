#pragma once

#include "codec/password_data.h"

namespace ww {

// The state a first start shows: only コナミマン and コナミレディ in the party, since without them
// the game cannot be finished; no bullets, a random encryption number.
TPasswordData DefaultState();

// "リアルタイム捏造" is on at a first start: every change of the state shows its password at once.
inline constexpr bool DefaultRealTimeFabrication = true;

}  // namespace ww
