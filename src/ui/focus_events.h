#pragma once

#include <functional>

#include <QObject>

class QWidget;

namespace ww {

// "Enter" and "exit" of a control: the focus moving into it from another control of the
// window, or out of it to another. Window activation, modal boxes and popups move Qt's
// focus too; those moves are not enters or exits and are ignored.
class TFocusEvents final : public QObject {
 public:
  using THandler = std::function<void()>;

  // The watcher belongs to `control` and lives as long as it does.
  static void Watch(QWidget* control, THandler onEnter, THandler onExit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFocusEvents(QWidget* control, THandler onEnter, THandler onExit);

  THandler onEnter_;
  THandler onExit_;
};

}  // namespace ww
