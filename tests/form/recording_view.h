#pragma once

#include <optional>
#include <string>
#include <vector>

#include "form/form_model.h"
#include "form/form_view.h"

namespace ww::test {

// A window that shows nothing: it keeps, in order, what the form asked it to show, and notes
// whether FUpdating was set when a state box was written.
class TRecordingView final : public TFormView {
 public:
  enum class TCall {
    Tick,
    RealTimeTick,
    Text,
    EncryptionItem,
    WarningLines,
    WarningLine,
    TextColour,
    BoxColour,
    Page,
    Fabricated,
    SeparationFailure,
    EndProgram,
  };
  struct TShown {
    TCall Call;
    std::optional<TFormText> Field;  // of a text
  };

  // The form that the view shows, so that a write can be told apart from its stretch.
  void Watch(const TFormModel& form) { form_ = &form; }

  void ShowTick(TFlag, bool) override {
    Note({TCall::Tick, {}});
    TicksWhileUpdating += form_ != nullptr && form_->Updating() ? 1 : 0;
  }
  void ShowRealTimeTick(bool) override { Note({TCall::RealTimeTick, {}}); }
  void ShowText(TFormText field, const std::string&) override { Note({TCall::Text, field}); }
  void ShowEncryptionItem(int) override { Note({TCall::EncryptionItem, {}}); }
  void ShowWarningLines(const std::vector<std::string>&) override {
    Note({TCall::WarningLines, {}});
  }
  void ShowWarningLine(int) override { Note({TCall::WarningLine, {}}); }
  void ShowTextColour(TColourControl, TTextColour) override { Note({TCall::TextColour, {}}); }
  void ShowBoxColour(TFlag, std::optional<TTextColour>) override { Note({TCall::BoxColour, {}}); }
  void ShowPage(TFormPage) override { Note({TCall::Page, {}}); }
  void FabricationShown() override {
    Note({TCall::Fabricated, {}});
    ++Fabrications;
  }
  void ShowSeparationFailure() override { Note({TCall::SeparationFailure, {}}); }
  void EndProgram() override {
    Note({TCall::EndProgram, {}});
    ++Endings;
  }

  void Forget() {
    Shown.clear();
    TicksWhileUpdating = 0;
  }
  // Where a call was first made since the last Forget, or -1.
  int FirstAt(TCall call, std::optional<TFormText> field = {}) const {
    for (std::size_t i = 0; i < Shown.size(); ++i) {
      if (Shown[i].Call == call && (!field || Shown[i].Field == field)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  int LastAt(TCall call) const {
    for (std::size_t i = Shown.size(); i > 0; --i) {
      if (Shown[i - 1].Call == call) {
        return static_cast<int>(i - 1);
      }
    }
    return -1;
  }
  int Count(TCall call) const {
    int count = 0;
    for (const TShown& s : Shown) {
      count += s.Call == call ? 1 : 0;
    }
    return count;
  }

  std::vector<TShown> Shown;
  int Fabrications = 0;
  int Endings = 0;
  int TicksWhileUpdating = 0;

 private:
  void Note(TShown call) { Shown.push_back(call); }

  const TFormModel* form_ = nullptr;
};

}  // namespace ww::test
