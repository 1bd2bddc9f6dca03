#include "shell/font_config_warmup.h"

#include <fontconfig/fontconfig.h>
#include <system_error>
#include <utility>

namespace ww {

TFontConfigWarmUp::TFontConfigWarmUp() : TFontConfigWarmUp([] { FcInit(); }) {}

TFontConfigWarmUp::TFontConfigWarmUp(std::function<void()> read) {
  try {
    reader_ = std::thread(std::move(read));
  } catch (const std::system_error&) {
    // No thread to spare: the toolkit loads the configuration when it first needs it.
  }
}

TFontConfigWarmUp::~TFontConfigWarmUp() {
  Wait();
}

void TFontConfigWarmUp::Wait() {
  if (reader_.joinable()) {
    reader_.join();
  }
}

}  // namespace ww
