#include "cli/fabrication_pipeline.h"

#include "codec/analysis.h"

namespace ww {

TStateFabrication FabricateState(const TPasswordData& state, const TRandom15& random) {
  TStateFabrication result;
  result.State = state;
  // A fabrication always passes score 0, so the nearest copies are never read.
  result.Report = CheckConsistency(state, KeyCount(state), PartyCount(state), ScoreFits, 0, 0);
  result.State.ENCRYPTION = ChooseEncryption(state.ENCRYPTION, random);
  result.Fabrication = FabricatePassword(result.State, random);
  return result;
}

}  // namespace ww
