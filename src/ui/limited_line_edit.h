#pragma once

#include <cstddef>
#include <functional>

#include <QLineEdit>

namespace ww {

// A single-line edit whose maximum length applies to what the user types, pastes, drops or
// composes, measured by the caller (characters, Shift_JIS bytes, ...). Input that would pass
// the limit keeps only its first part that fits. Text the program writes with setText is
// never cut; while the text is longer than the limit, the user can shorten it but not lengthen
// it. (QLineEdit::maxLength would count characters and cut the program's text as well.)
class TLimitedLineEdit final : public QLineEdit {
  Q_OBJECT

 public:
  using TMeasure = std::function<std::size_t(const QString&)>;

  TLimitedLineEdit(std::size_t limit, TMeasure measure, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  class TLimitValidator;

  // Runs one user action of QLineEdit with the limit in force.
  template <typename TAction>
  void AsUserEdit(TAction action);

  std::size_t limit_;
  TMeasure measure_;
  bool userEditing_ = false;
  std::size_t sizeBeforeEdit_ = 0;
};

// Measures in characters: a character outside the Basic Multilingual Plane counts one.
std::size_t CharacterCount(const QString& text);

}  // namespace ww
