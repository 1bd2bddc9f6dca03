#pragma once

#include "codec/fabrication.h"
#include "codec/password_data.h"
#include "rules/consistency.h"

namespace ww {

// Everything one fabrication yields, for every front end to show.
struct TStateFabrication {
  TPasswordData State;  // as encoded; ENCRYPTION is the number used, BULLET is not cut
  TFabrication Fabrication;
  TConsistencyReport Report;  // the checks of the state, which always fits its checksum
};

// The fabrication of a state: the checks, then the encryption number (drawn from `random`
// when state.ENCRYPTION is 0 or less) and the password.
TStateFabrication FabricateState(const TPasswordData& state, const TRandom15& random);

}  // namespace ww
