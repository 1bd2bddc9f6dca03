/*
 * Runs WhileOpen before recording the call, so during the check Shown does not yet hold this box.
 */
#include "support/recording_box.h"

namespace ww::test {

void TRecordingBox::Show(std::string_view text, std::string_view caption, int icon) {
  if (WhileOpen) {
    WhileOpen();
  }
  Shown.push_back({std::string(text), std::string(caption), icon});
}

}  // namespace ww::test
