/*
 * Checks a state, settles its encryption number and encodes it; the report is made from the state
 * as given, before ChooseEncryption sets the number in the copy.
 */
#include "pipeline/fabrication_pipeline.h"

namespace ww {

TStateFabrication FabricateState(const TPasswordData& state, const TRandom15& random) {
  TStateFabrication result;
  result.State = state;
  result.Report = CheckConsistency(state);
  result.State.ENCRYPTION = ChooseEncryption(state.ENCRYPTION, random);
  result.Fabrication = FabricatePassword(result.State, random);
  return result;
}

}  // namespace ww
