/*
 * Starts from TPasswordData's defaults and sets only two party flags.
 */
#include "rules/default_state.h"

namespace ww {

TPasswordData DefaultState() {
  TPasswordData state;
  state[TFlag::PARTY_KONAMIMAN] = true;
  state[TFlag::PARTY_KONAMILADY] = true;
  return state;
}

}  // namespace ww
