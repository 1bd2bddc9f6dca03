#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/error_report.h"

namespace ww::test {

// One call of the stand-in box.
struct TShownBox {
  std::string Text;
  std::string Caption;
  int Icon;
};

// Stands in for the program's box; an optional check runs while the box is "open".
class TRecordingBox final : public TMessageBox {
 public:
  void Show(std::string_view text, std::string_view caption, int icon) override;
  std::vector<TShownBox> Shown;
  std::function<void()> WhileOpen;
};

}  // namespace ww::test
