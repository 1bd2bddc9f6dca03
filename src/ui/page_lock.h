#pragma once

#include <functional>

#include <QObject>

class QTabBar;
class QTabWidget;

namespace ww {

// Asks a handler before any user input may change the shown page of a tab widget: a click
// or wheel on the tab strip, its keys and mnemonics, Ctrl+Tab, Ctrl+Shift+Tab and
// Ctrl+PageUp/PageDown anywhere on the pages. The handler clears `allowChange` to refuse;
// a refused input is swallowed, so neither the index nor the shown page changes.
class TPageLock final : public QObject {
 public:
  using TChanging = std::function<void(bool& allowChange)>;

  // The lock belongs to `pages` and lives as long as it does.
  static void Install(QTabWidget* pages, TChanging changing);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TPageLock(QTabWidget* pages, TChanging changing);

  bool WouldChangePage(QObject* watched, QEvent* event) const;
  bool TabBarInputChangesPage(QEvent* event) const;

  QTabWidget* pages_;
  QTabBar* bar_;
  TChanging changing_;
};

}  // namespace ww
