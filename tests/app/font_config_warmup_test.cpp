// The start-up's font configuration reader must never outlive the start-up: an error before the
// window is built leaves it unwaited, and an unjoined thread would end the process.
#include "app/font_config_warmup.h"

#include <gtest/gtest.h>

namespace ww {
namespace {

TEST(FontConfigWarmUp, IsJoinedWhetherOrNotTheStartUpWaitedForIt) {
  { TFontConfigWarmUp abandoned; }
  TFontConfigWarmUp awaited;
  awaited.Wait();
  awaited.Wait();
  SUCCEED() << "no reader was left running";
}

}  // namespace
}  // namespace ww
