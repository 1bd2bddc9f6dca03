#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/error_report.h"

namespace ww::test {

// One call of the stand-in box.
struct ShownBox {
  std::string text;
  std::string caption;
  int icon;
};

// Stands in for the program's box; an optional check runs while the box is "open".
class RecordingBox final : public TMessageBox {
 public:
  void Show(std::string_view text, std::string_view caption, int icon) override;
  std::vector<ShownBox> shown;
  std::function<void()> whileOpen;
};

}  // namespace ww::test
