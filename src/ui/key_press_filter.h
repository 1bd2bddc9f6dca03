#pragma once

#include <functional>
#include <string>

#include <QObject>

class QWidget;

namespace ww {

// The "key press" event of a control: the handler sees each character of a key press, one
// byte at a time in the window's code page (Shift_JIS; a two-byte character is its two
// bytes), and replaces a byte by '\0' to swallow the character. Keys without text pass.
// Text committed by an input method goes through the handler the same way.
class TKeyPressFilter final : public QObject {
 public:
  using THandler = std::function<void(char& key)>;

  // The filter belongs to `control` and lives as long as it does.
  static void Install(QWidget* control, THandler onKeyPress);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TKeyPressFilter(QWidget* control, THandler onKeyPress);

  bool Passes(const std::string& characters) const;

  THandler onKeyPress_;
};

}  // namespace ww
