#pragma once

#include "codec/fabrication.h"
#include "codec/password_data.h"
#include "rules/consistency.h"

namespace ww {

// Everything one fabrication yields, as the window would show it.
struct TStateFabrication {
  TPasswordData State;  // as encoded; ENCRYPTION is the number used, BULLET is not cut
  TFabrication Fabrication;
  ConsistencyReport Report;  // the checks run with score 0 before encoding
};

// The window's fabrication: the checks with score 0, then the encryption number (drawn from
// `random` when state.ENCRYPTION is 0 or less) and the password.
TStateFabrication FabricateState(const TPasswordData& state, const TRandom15& random);

}  // namespace ww
