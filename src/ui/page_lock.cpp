/*
 * Filters the input events of a tab widget and its strip, and puts those that could turn the page
 * to a handler before Qt acts on them. Changes made by the program, such as setCurrentWidget, are
 * not input events and pass unasked.
 */
#include "ui/page_lock.h"

#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace ww {

namespace {

// The page-cycling keys that QTabWidget and QTabBar honour wherever the focus is on a page.
bool IsPageCyclingKey(const QKeyEvent& key) {
  if (!(key.modifiers() & Qt::ControlModifier)) {
    return false;
  }
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

// Keys on the focused strip other than focus navigation select tabs (arrows, Home, End, ...).
bool IsTabBarSelectionKey(const QKeyEvent& key) {
  if (key.modifiers() & Qt::ControlModifier) {
    return false;
  }
  // Any other key counts, even one that would select nothing, so a refusal swallows it too.
  return key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
}

}  // namespace

// Both objects are watched because the strip receives its own mouse, wheel and key events.
TPageLock::TPageLock(QTabWidget* pages, TChanging changing)
    : QObject(pages), pages_(pages), bar_(pages->tabBar()), changing_(std::move(changing)) {
  pages_->installEventFilter(this);
  bar_->installEventFilter(this);
}

void TPageLock::Install(QTabWidget* pages, TChanging changing) {
  new TPageLock(pages, std::move(changing));
}

bool TPageLock::eventFilter(QObject* watched, QEvent* event) {
  if (WouldChangePage(watched, event)) {
    // Starts as true, so a handler that leaves it alone permits the change.
    bool allowChange = true;
    changing_(allowChange);
    if (!allowChange) {
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool TPageLock::WouldChangePage(QObject* watched, QEvent* event) const {
  if (event->type() == QEvent::KeyPress && IsPageCyclingKey(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return watched == bar_ && TabBarInputChangesPage(event);
}

bool TPageLock::TabBarInputChangesPage(QEvent* event) const {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const int tab = bar_->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      // tabAt gives -1 beside the tabs; such a click, or one on the current tab, goes through
      // unasked.
      return tab >= 0 && tab != bar_->currentIndex();
    }
    case QEvent::Wheel:
    case QEvent::Shortcut:
      return true;
    case QEvent::KeyPress:
      return IsTabBarSelectionKey(*static_cast<QKeyEvent*>(event));
    default:
      return false;
  }
}

}  // namespace ww
