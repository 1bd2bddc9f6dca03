#include <QCheckBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include "form_fixture.h"

namespace ww {
namespace {

// One way of asking a tab widget for another page.
struct TPageInput {
  const char* Name;
  std::function<void(QTabWidget&)> Send;
};

void ClickSecondTab(QTabWidget& pages) {
  QTabBar& bar = *pages.tabBar();
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(1).center());
}

void KeyOnBar(QTabWidget& pages, Qt::Key key) {
  QTest::keyClick(pages.tabBar(), key);
}

// Ctrl keys arrive at the tab widget from a control on its page that does not take them.
void CtrlKeyOnPage(QTabWidget& pages, Qt::Key key, Qt::KeyboardModifiers more = {}) {
  QWidget* onPage = pages.currentWidget()->findChild<QCheckBox*>();
  QTest::keyClick(onPage, key, Qt::ControlModifier | more);
}

void WheelOnBar(QTabWidget& pages, int delta) {
  QTabBar& bar = *pages.tabBar();
  const QPointF at = bar.tabRect(0).center();
  QWheelEvent wheel(at, bar.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&bar, &wheel);
}

// Ctrl+PageUp/PageDown change no page in Qt 6.4; the lock refuses them for later versions.
const TPageInput Inputs[] = {
    {"click on the other tab", ClickSecondTab},
    {"right arrow on the strip", [](QTabWidget& p) { KeyOnBar(p, Qt::Key_Right); }},
    {"wheel on the strip", [](QTabWidget& p) { WheelOnBar(p, -120); }},
    {"Ctrl+Tab", [](QTabWidget& p) { CtrlKeyOnPage(p, Qt::Key_Tab); }},
    {"Ctrl+Shift+Tab", [](QTabWidget& p) { CtrlKeyOnPage(p, Qt::Key_Backtab, Qt::ShiftModifier); }},
};

using PageLock = FormFixture;

// Each input changes the page of a plain tab widget and leaves the window's page in front.
TEST_F(PageLock, EveryWayOfChangingThePageIsRefused) {
  auto& locked = Get<QTabWidget>("PageControl_Main");
  QSignalSpy lockedChanges(&locked, &QTabWidget::currentChanged);

  QTabWidget unlocked;
  for (const char* title : {"解析／捏造", "語呂合わせ"}) {
    auto* page = new QWidget;
    new QCheckBox("box", page);
    unlocked.addTab(page, Utf8(title));
  }
  unlocked.resize(705, 361);
  unlocked.show();

  for (const TPageInput& input : Inputs) {
    SCOPED_TRACE(input.Name);
    unlocked.setCurrentIndex(0);
    input.Send(unlocked);
    EXPECT_NE(unlocked.currentIndex(), 0) << "the input would not change a page";

    input.Send(locked);
    EXPECT_EQ(locked.currentWidget()->objectName(), "TabSheet_Analysis");
  }
  EXPECT_EQ(lockedChanges.count(), 0);
  EXPECT_FALSE(Get<QWidget>("TabSheet_PlayOnWords").isVisible());
}

}  // namespace
}  // namespace ww
