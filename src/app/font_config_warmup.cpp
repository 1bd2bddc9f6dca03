#include "app/font_config_warmup.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

namespace ww {

TFontConfigWarmUp::TFontConfigWarmUp() {
  try {
    FReader = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to spare: the toolkit loads the configuration when it first needs it.
  }
}

TFontConfigWarmUp::~TFontConfigWarmUp() {
  Wait();
}

void TFontConfigWarmUp::Wait() {
  if (FReader.joinable()) {
    FReader.join();
  }
}

}  // namespace ww
