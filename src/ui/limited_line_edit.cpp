#include "ui/limited_line_edit.h"

#include <algorithm>
#include <utility>

#include <QValidator>

namespace ww {

// QLineEdit runs its validator inside every change and applies the text the validator
// returns, so cutting the input here keeps the cursor and the undo history right.
class TLimitedLineEdit::TLimitValidator final : public QValidator {
 public:
  explicit TLimitValidator(TLimitedLineEdit& edit) : QValidator(&edit), edit_(edit) {}

  State validate(QString& input, int& pos) const override {
    if (!edit_.userEditing_) {
      return Acceptable;
    }
    const std::size_t limit = std::max(edit_.limit_, edit_.sizeBeforeEdit_);
    // The newest input stands just before the cursor: drop it from its end until it fits.
    while (edit_.measure_(input) > limit && pos > 0) {
      const bool surrogatePair =
          pos > 1 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate();
      const int width = surrogatePair ? 2 : 1;
      input.remove(pos - width, width);
      pos -= width;
    }
    return edit_.measure_(input) > limit ? Invalid : Acceptable;
  }

 private:
  TLimitedLineEdit& edit_;
};

TLimitedLineEdit::TLimitedLineEdit(std::size_t limit, TMeasure measure, QWidget* parent)
    : QLineEdit(parent), limit_(limit), measure_(std::move(measure)) {
  setValidator(new TLimitValidator(*this));
}

template <typename TAction>
void TLimitedLineEdit::AsUserEdit(TAction action) {
  const bool outer = !userEditing_;
  if (outer) {
    userEditing_ = true;
    sizeBeforeEdit_ = measure_(text());
  }
  action();
  if (outer) {
    userEditing_ = false;
  }
}

void TLimitedLineEdit::keyPressEvent(QKeyEvent* event) {
  AsUserEdit([&] { QLineEdit::keyPressEvent(event); });
}

void TLimitedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  AsUserEdit([&] { QLineEdit::inputMethodEvent(event); });
}

// The middle button pastes the X11 selection on release.
void TLimitedLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  AsUserEdit([&] { QLineEdit::mouseReleaseEvent(event); });
}

void TLimitedLineEdit::dropEvent(QDropEvent* event) {
  AsUserEdit([&] { QLineEdit::dropEvent(event); });
}

// The context menu runs modally inside this handler, so its Paste, Undo and Redo count too.
void TLimitedLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  AsUserEdit([&] { QLineEdit::contextMenuEvent(event); });
}

std::size_t CharacterCount(const QString& text) {
  return static_cast<std::size_t>(text.toStdU32String().size());
}

}  // namespace ww
