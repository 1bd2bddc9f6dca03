#pragma once

#include <optional>
#include <string>
#include <vector>

#include "codec/password_data.h"
#include "form/form_controls.h"

namespace ww {

// What the form asks of the window that shows it. Each call shows one value the form has
// just changed; a window whose control reports the change back (a toolkit's "toggled" or
// "text changed") finds the form already holding that value, so the echo raises nothing.
// Texts are UTF-8.
class TFormView {
 public:
  virtual ~TFormView() = default;

  virtual void ShowTick(TFlag flag, bool ticked) = 0;
  virtual void ShowRealTimeTick(bool ticked) = 0;
  virtual void ShowText(TFormText field, const std::string& text) = 0;
  virtual void ShowEncryptionItem(int item) = 0;  // -1: none
  virtual void ShowWarningLines(const std::vector<std::string>& lines) = 0;
  virtual void ShowWarningLine(int line) = 0;  // the line the closed list shows, -1: none
  virtual void ShowTextColour(TColourControl control, TTextColour colour) = 0;
  // A state box's own colour, or none: it follows its group box again.
  virtual void ShowBoxColour(TFlag flag, std::optional<TTextColour> own) = 0;
  virtual void ShowPage(TFormPage page) = 0;

  // A fabrication has put its password into the password field.
  virtual void FabricationShown() = 0;
  // The analysis met a text it could not cut into letters: the user must be told in a box
  // (separation_failure_text.h) and the error log must keep it.
  virtual void ShowSeparationFailure() = 0;
  // "終了": the program ends once the click has run.
  virtual void EndProgram() = 0;
};

}  // namespace ww
