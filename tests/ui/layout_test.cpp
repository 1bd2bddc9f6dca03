/*
 * Holds the window's visible layout to fixed expectations: control names, classes, parents,
 * geometry, captions, fonts, tab order and starting values. Tests on the Layout alias use the
 * fixture's window, which has already run FormCreate, been shown and become active. Tests on
 * FreshWindow look at a window straight from its constructor, so they see the values before
 * FormCreate has changed anything. The tables drive the checks: the control table and the shared
 * state box rows are looked up by object name, and the tab table is compared with the path the
 * focus really takes.
 */
#include <set>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include "form_fixture.h"
#include "ui/window_look.h"

namespace ww {
namespace {

using Layout = FormFixture;

// One expected control, looked up by Name among the window's descendants, so a renamed control
// fails the lookup before anything is compared.
struct TControlRow {
  const char* Name;
  // Compared with the exact meta-object class name, namespace included, so a QLineEdit subclass
  // with its own meta-object does not pass as "QLineEdit".
  const char* Kind;  // Qt class
  const char* Parent;
  // Relative to the parent widget, as QWidget::geometry reports it, so moving a group box leaves
  // the rows of its children valid.
  QRect Geometry;
  // Both nullptr and "" skip the caption check; only a non-empty text is compared.
  const char* Caption;  // text, title or tab text; nullptr where there is none
};

// The controls other than the 36 state boxes, as laid out at 96 dpi.
const TControlRow Controls[] = {
    {"Button_Exit", "QPushButton", "Panel_Common", {16, 14, 73, 25}, "終了"},
    {"ComboBox_Warning", "QComboBox", "Panel_Common", {104, 16, 617, 20}, nullptr},
    {"Label_Password", "QLabel", "Panel_Common", {35, 60, 54, 12}, "パスワード"},
    {"Edit_Password", "ww::TLimitedLineEdit", "Panel_Common", {104, 56, 617, 20}, ""},
    {"PageControl_Main", "QTabWidget", "Panel_Analysis", {16, 8, 705, 361}, nullptr},
    {"Button_Analysis", "QPushButton", "TabSheet_Analysis", {264, 8, 75, 25}, "↓解析"},
    {"Button_Fabrication", "QPushButton", "TabSheet_Analysis", {360, 8, 75, 25}, "↑捏造"},
    {"CheckBox_RT_Fabrication",
     "QCheckBox",
     "TabSheet_Analysis",
     {448, 13, 113, 17},
     "リアルタイム捏造"},
    {"GroupBox_Key", "QGroupBox", "TabSheet_Analysis", {16, 48, 105, 273}, "鍵"},
    {"GroupBox_Party", "QGroupBox", "TabSheet_Analysis", {136, 48, 105, 273}, "仲間"},
    {"GroupBox_Weapon", "QGroupBox", "TabSheet_Analysis", {256, 48, 113, 273}, "飛び道具"},
    {"GroupBox_Item", "QGroupBox", "TabSheet_Analysis", {384, 48, 105, 129}, "アイテム"},
    {"GroupBox_Unknown", "QGroupBox", "TabSheet_Analysis", {384, 192, 105, 129}, "不明"},
    {"Label_Bullet", "QLabel", "TabSheet_Analysis", {546, 52, 24, 12}, "弾丸"},
    {"Edit_Bullet", "ww::TLimitedLineEdit", "TabSheet_Analysis", {576, 48, 105, 20}, nullptr},
    {"Label_Encryption", "QLabel", "TabSheet_Analysis", {534, 84, 36, 12}, "暗号化"},
    {"ComboBox_Encryption", "QComboBox", "TabSheet_Analysis", {576, 80, 105, 20}, nullptr},
    {"GroupBox_BigViper", "QGroupBox", "TabSheet_Analysis", {504, 112, 177, 81}, "ビッグバイパー"},
    {"GroupBox_TwinBee", "QGroupBox", "TabSheet_Analysis", {504, 200, 177, 81}, "ツインビー"},
    {"Label_CheckSum", "QLabel", "TabSheet_Analysis", {507, 300, 63, 12}, "チェックサム"},
    {"Edit_CheckSum", "QLineEdit", "TabSheet_Analysis", {576, 296, 105, 20}, nullptr},
};

// Every control that takes the focus by the Tab key, from "終了" on and back to it.
const char* const TabOrder[] = {
    "Button_Exit",
    "Edit_Password",
    "PageControl_Main",
    "Button_Analysis",
    "Button_Fabrication",
    "CheckBox_RT_Fabrication",
    "CheckBox_KeyGoemon",
    "CheckBox_KeySimon",
    "CheckBox_KeyFuma",
    "CheckBox_KeyMikey",
    "CheckBox_KeyMoai",
    "CheckBox_KeyKong",
    "CheckBox_KeyUnknown",
    "CheckBox_KeyDeleteObject",
    "CheckBox_PartyKonamiMan",
    "CheckBox_PartyKonamiLady",
    "CheckBox_PartyGoemon",
    "CheckBox_PartySimon",
    "CheckBox_PartyFuma",
    "CheckBox_PartyMikey",
    "CheckBox_PartyMoai",
    "CheckBox_PartyKong",
    "CheckBox_WeaponKonamiMan",
    "CheckBox_WeaponKonamiLady",
    "CheckBox_WeaponGoemon",
    "CheckBox_WeaponSimon",
    "CheckBox_WeaponFuma",
    "CheckBox_WeaponMikey",
    "CheckBox_WeaponMoai",
    "CheckBox_WeaponKong",
    "CheckBox_RiceBall",
    "CheckBox_Mantle",
    "CheckBox_Armor",
    "CheckBox_Capsule",
    "CheckBox_Unknown",
    "CheckBox_Unknown_1",
    "CheckBox_Unknown_2",
    "CheckBox_Unknown_3",
    "Edit_Bullet",
    "ComboBox_Encryption",
    "CheckBox_HomingMissile",
    "CheckBox_Laser",
    "CheckBox_RocketPunch",
    "CheckBox_RippleLaser",
    "Edit_CheckSum",
    "Button_Exit",
};

// Tries the widget families in turn; the QAbstractButton cast covers push buttons and check boxes
// alike. Other kinds, such as combo boxes and tab widgets, give an empty string.
QString CaptionOf(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control))
    return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
    return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(&control))
    return group->title();
  if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
    return edit->text();
  return {};
}

TEST_F(Layout, EveryControlHasItsNameKindParentPlaceAndCaption) {
  for (const TControlRow& row : Controls) {
    SCOPED_TRACE(row.Name);
    const QWidget& control = Get<QWidget>(row.Name);
    EXPECT_STREQ(control.metaObject()->className(), row.Kind);
    EXPECT_EQ(control.parentWidget()->objectName(), row.Parent);
    EXPECT_EQ(control.geometry(), row.Geometry);
    if (row.Caption != nullptr && *row.Caption != '\0') {
      EXPECT_EQ(CaptionOf(control), Utf8(row.Caption));
    }
  }
  for (const TStateBoxRow& row : StateBoxes) {
    SCOPED_TRACE(row.Name);
    const QWidget& control = Get<QWidget>(row.Name);
    EXPECT_STREQ(control.metaObject()->className(), "QCheckBox");
    EXPECT_EQ(control.parentWidget()->objectName(), row.Group);
    EXPECT_EQ(control.geometry(), row.Geometry);
    EXPECT_EQ(CaptionOf(control), Utf8(row.Caption));
  }
  const auto& pages = Get<QTabWidget>("PageControl_Main");
  // Asserted rather than expected because widget(1) below returns null when there is no second
  // page, and it is dereferenced.
  ASSERT_EQ(pages.count(), 2);
  EXPECT_EQ(pages.tabText(0), Utf8("解析／捏造"));
  EXPECT_EQ(pages.tabText(1), Utf8("語呂合わせ"));
  EXPECT_EQ(pages.widget(1)->objectName(), "TabSheet_PlayOnWords");
  EXPECT_EQ(pages.currentWidget()->objectName(), "TabSheet_Analysis");
  // The two panels stack without a gap: 89 + 383 = 472, the window height that FreshWindow
  // expects.
  EXPECT_EQ(Get<QWidget>("Panel_Common").geometry(), QRect(0, 0, 735, 89));
  EXPECT_EQ(Get<QWidget>("Panel_Analysis").geometry(), QRect(0, 89, 735, 383));
}

// Every flag has exactly one box, the one named for it, whose caption is the flag's.
TEST_F(Layout, EveryFlagHasItsOwnBoxWithItsCaption) {
  // Sets collapse duplicates, so reaching FlagCount in both proves that no flag is listed twice
  // and no two rows share a box.
  std::set<TFlag> flags;
  std::set<const QCheckBox*> boxes;
  for (const TStateBoxRow& row : StateBoxes) {
    SCOPED_TRACE(row.Name);
    const QCheckBox& box = Box(row.Name);
    // The flag's numeric value is the index into FlagTable, so the table has to stay in the order
    // of the enumeration.
    EXPECT_EQ(box.text(), Utf8(FlagTable[static_cast<std::size_t>(row.Flag)].Caption));
    flags.insert(row.Flag);
    boxes.insert(&box);
  }
  EXPECT_EQ(flags.size(), FlagCount);
  EXPECT_EQ(boxes.size(), FlagCount);
  // The one extra check box is CheckBox_RT_Fabrication, which stands for no flag. A box added to
  // the window without a row fails here.
  EXPECT_EQ(form().findChildren<QCheckBox*>().size(), static_cast<qsizetype>(FlagCount + 1));
}

// A window as its constructor leaves it, before the creation handler has run.
class FreshWindow : public testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so no test sees changes another made to
  // this window.
  TForm_Main fresh;
};

TEST_F(FreshWindow, FrameTitleSizeAndPlace) {
  EXPECT_EQ(fresh.objectName(), "Form_Main");
  EXPECT_EQ(fresh.windowTitle(), Utf8("コナミワイワイワールド ルゼム アナライザ"));
  EXPECT_EQ(fresh.size(), QSize(735, 472));
  // The window is never shown here, so this is the position its constructor set, before a window
  // manager could move it.
  EXPECT_EQ(fresh.pos(), QPoint(306, 265));
}

TEST_F(FreshWindow, FrameIsSizeableAndMinimisableButNotMaximisable) {
  EXPECT_FALSE(fresh.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(fresh.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(fresh.minimumSize(), QSize(0, 0)) << "the frame is sizeable";
}

TEST_F(FreshWindow, FontIsTheFirstInstalledPreferredFamily) {
  EXPECT_EQ(fresh.font().pixelSize(), 12);
  // Only the first installed family of the preferred ones is asked for: here IPAPGothic.
  EXPECT_EQ(fresh.font().families(), QStringList{"IPAPGothic"});
  // font() returns what was requested, while QFontInfo returns what the system matched; this fails
  // if the family is not installed and another replaces it.
  EXPECT_EQ(QFontInfo(fresh.font()).family(), "IPAPGothic");
}

TEST_F(FreshWindow, WarningListIsRedReadOnlyAndOutOfTheTabChain) {
  const auto& warnings = Control<QComboBox>(fresh, "ComboBox_Warning");
  EXPECT_EQ(warnings.palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  EXPECT_EQ(warnings.maxVisibleItems(), 20);
  EXPECT_FALSE(warnings.isEditable());
  // TabFocus is a single bit also contained in StrongFocus and WheelFocus, so the test rejects
  // those policies too.
  EXPECT_FALSE(warnings.focusPolicy() & Qt::TabFocus);
}

TEST_F(FreshWindow, EncryptionListOffersRandomAndTheFourNumbersWithoutTyping) {
  const auto& encryption = Control<QComboBox>(fresh, "ComboBox_Encryption");
  // -1 means that nothing is selected yet; after FormCreate the list shows "1", as
  // CreationFabricatesOnce checks.
  EXPECT_EQ(encryption.currentIndex(), -1);
  EXPECT_EQ(encryption.count(), 5);
  EXPECT_EQ(encryption.itemText(0), Utf8("ランダム"));
  EXPECT_EQ(encryption.itemText(4), "4");
  EXPECT_FALSE(encryption.isEditable()) << "the encryption list takes no typing";
}

TEST_F(FreshWindow, FieldsAndBoxesStartEmpty) {
  const auto& checkSum = Control<QLineEdit>(fresh, "Edit_CheckSum");
  EXPECT_TRUE(checkSum.isReadOnly());
  EXPECT_EQ(checkSum.palette().color(QPalette::Base), checkSum.palette().color(QPalette::Button));
  EXPECT_EQ(Control<QLineEdit>(fresh, "Edit_Bullet").text(), "0");
  EXPECT_EQ(Control<QLineEdit>(fresh, "Edit_Password").text(), "");
  for (const auto* box : fresh.findChildren<QCheckBox*>()) {
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  }
}

// Until the creation handler has run, no change of the state fabricates, not even with
// "リアルタイム捏造" ticked.
TEST_F(FreshWindow, NoChangeFabricatesBeforeTheCreationHandler) {
  QSignalSpy fabrications(&fresh, &TForm_Main::PasswordFabricated);
  // The option is ticked first, so that the flag change on the next line would be one to fabricate
  // from.
  Control<QCheckBox>(fresh, "CheckBox_RT_Fabrication").setChecked(true);
  Control<QCheckBox>(fresh, "CheckBox_Armor").click();
  EXPECT_EQ(fabrications.count(), 0);
}

// The password the window holds is empty: an analysis finds no letters.
TEST_F(FreshWindow, AnalysisOfTheEmptyPasswordSaysItIsTooShort) {
  Control<QPushButton>(fresh, "Button_Analysis").click();
  // itemText gives an empty string for a missing item, so an empty warning list fails the
  // comparison without crashing.
  EXPECT_EQ(Control<QComboBox>(fresh, "ComboBox_Warning").itemText(0),
            Utf8("（エラー）文字数が足りません。全部で14文字入力してください。"));
}

// Every window and box of the program: classic Windows controls, whatever the desktop's theme,
// and the window font, so that no control or box falls back to another font.
TEST_F(Layout, TheApplicationWearsTheWindowLook) {
  EXPECT_EQ(QApplication::style()->name(), "windows");
  EXPECT_EQ(QApplication::font(), WindowFont());
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), "IPAPGothic");
  EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), 12);
}

// FormCreate fabricates once from the state shown, and from then on the real-time option works.
TEST_F(Layout, CreationFabricatesOnce) {
  // The fixture attaches its spy before calling FormCreate, so the fabrication made during
  // creation is counted.
  EXPECT_EQ(Fabrications(), 1);
  // 14 letters of two Shift_JIS bytes each make 28; the blanks between groups are already
  // stripped.
  EXPECT_EQ(Password().size(), 28u);
  EXPECT_EQ(Encryption().currentText(), "1");  // the fixed random source draws 1
  EXPECT_EQ(WarningLines().size(), 2);         // コナミマン and コナミレディ are missing
  Click("CheckBox_RT_Fabrication");
  EXPECT_EQ(Fabrications(), 2) << "ticking the option fabricates at once";
}

TEST_F(Layout, TabKeyVisitsTheControlsInOrder) {
  QStringList expected;
  for (const char* name : TabOrder) {
    expected << name;
  }

  QStringList visited;
  Get<QWidget>("Button_Exit").setFocus(Qt::TabFocusReason);
  // Each round records the focus before pressing Tab. "Button_Exit" both opens and closes the
  // table, so the last round proves that the chain wraps around.
  for (int i = 0; i < expected.size(); ++i) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // A QTabWidget hands its focus to the inner QTabBar, so the parent's name is recorded to match
    // "PageControl_Main".
    const bool tabStrip = qobject_cast<QTabBar*>(focused) != nullptr;
    visited << (tabStrip ? focused->parentWidget()->objectName() : focused->objectName());
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  EXPECT_EQ(visited.join(" "), expected.join(" "));
}

TEST_F(Layout, ActivationWithoutAFocusedControlFocusesExit) {
  // A second window beside the fixture's, without FormCreate, so the focus must come from showing
  // and activating it.
  TForm_Main fresh;
  fresh.show();
  fresh.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fresh));
  // Compared by address, because the fixture's window has a "Button_Exit" as well.
  EXPECT_EQ(QApplication::focusWidget(), &Control<QWidget>(fresh, "Button_Exit"));
}

}  // namespace
}  // namespace ww
