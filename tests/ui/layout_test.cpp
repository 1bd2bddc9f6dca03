#include <set>
#include <span>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include "form_main_probe.h"
#include "ui/window_look.h"

namespace ww {
namespace {

using Layout = FormFixture;

struct ControlRow {
  const char* name;
  const char* kind;  // Qt class
  const char* parent;
  QRect geometry;
  const char* caption;  // text, title or tab text; nullptr where there is none
};

// The controls other than the 36 state boxes, as laid out at 96 dpi.
const ControlRow Controls[] = {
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

// A few state boxes written out by hand, against mistakes in the binding table.
const ControlRow StateBoxes[] = {
    {"CheckBox_KeyGoemon", "QCheckBox", "GroupBox_Key", {16, 72, 78, 17}, "江戸"},
    {"CheckBox_KeyUnknown", "QCheckBox", "GroupBox_Key", {16, 216, 78, 17}, "謎Ａ"},
    {"CheckBox_KeyDeleteObject", "QCheckBox", "GroupBox_Key", {16, 240, 78, 17}, "謎Ｂ"},
    {"CheckBox_PartyKonamiLady", "QCheckBox", "GroupBox_Party", {16, 48, 81, 17}, "コナミレディ"},
    {"CheckBox_WeaponKonamiMan", "QCheckBox", "GroupBox_Weapon", {16, 24, 89, 17}, "ビームガン"},
    {"CheckBox_WeaponMoai", "QCheckBox", "GroupBox_Weapon", {16, 168, 89, 17}, "イオンリング"},
    {"CheckBox_WeaponKong", "QCheckBox", "GroupBox_Weapon", {16, 192, 91, 17}, "岩"},
    {"CheckBox_Capsule", "QCheckBox", "GroupBox_Item", {16, 96, 81, 17}, "カプセル"},
    {"CheckBox_Unknown_3", "QCheckBox", "GroupBox_Unknown", {16, 96, 81, 17}, "不明その４"},
    {"CheckBox_HomingMissile",
     "QCheckBox",
     "GroupBox_BigViper",
     {16, 24, 113, 17},
     "ホーミングミサイル"},
    {"CheckBox_RippleLaser",
     "QCheckBox",
     "GroupBox_TwinBee",
     {16, 48, 113, 17},
     "リップルレーザー"},
};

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
  for (const std::span<const ControlRow> table :
       {std::span<const ControlRow>(Controls), std::span<const ControlRow>(StateBoxes)}) {
    for (const ControlRow& row : table) {
      SCOPED_TRACE(row.name);
      const QWidget& control = Get<QWidget>(row.name);
      EXPECT_STREQ(control.metaObject()->className(), row.kind);
      EXPECT_EQ(control.parentWidget()->objectName(), row.parent);
      EXPECT_EQ(control.geometry(), row.geometry);
      if (row.caption != nullptr && *row.caption != '\0') {
        EXPECT_EQ(CaptionOf(control), Utf8(row.caption));
      }
    }
  }
  const auto& pages = Get<QTabWidget>("PageControl_Main");
  ASSERT_EQ(pages.count(), 2);
  EXPECT_EQ(pages.tabText(0), Utf8("解析／捏造"));
  EXPECT_EQ(pages.tabText(1), Utf8("語呂合わせ"));
  EXPECT_EQ(pages.widget(1)->objectName(), "TabSheet_PlayOnWords");
  EXPECT_EQ(pages.currentWidget()->objectName(), "TabSheet_Analysis");
  EXPECT_EQ(Get<QWidget>("Panel_Common").geometry(), QRect(0, 0, 735, 89));
  EXPECT_EQ(Get<QWidget>("Panel_Analysis").geometry(), QRect(0, 89, 735, 383));
}

// Every flag has exactly one box, which sits in its group with the caption of the flag table.
TEST_F(Layout, BindingTableCoversEveryFlagOnce) {
  std::set<TFlag> flags;
  std::set<const QCheckBox*> boxes;
  for (const auto& binding : TForm_Main::StateBindings) {
    SCOPED_TRACE(binding.ObjectName);
    const QCheckBox& box = form().CheckBoxOf(binding);
    flags.insert(binding.Flag);
    boxes.insert(&box);
    EXPECT_EQ(box.objectName(), binding.ObjectName);
    const TFlagInfo& info = FlagTable[static_cast<std::size_t>(binding.Flag)];
    EXPECT_EQ(box.text(), Utf8(info.Caption));
    const auto group = std::find_if(FlagGroupTable.begin(), FlagGroupTable.end(),
                                    [&](const TFlagGroupInfo& g) { return g.Group == info.Group; });
    EXPECT_EQ(qobject_cast<const QGroupBox*>(box.parentWidget())->title(), Utf8(group->Caption));
    EXPECT_EQ(box.geometry(), QRect(16, binding.Top, binding.Width, 17));
  }
  EXPECT_EQ(flags.size(), FlagCount);
  EXPECT_EQ(boxes.size(), FlagCount);
  EXPECT_EQ(form().findChildren<QCheckBox*>().size(), static_cast<qsizetype>(FlagCount + 1));
}

TEST_F(Layout, WindowFrameFontAndSettings) {
  TForm_Main fresh;
  EXPECT_EQ(fresh.objectName(), "Form_Main");
  EXPECT_EQ(fresh.windowTitle(), Utf8("コナミワイワイワールド ルゼム アナライザ"));
  EXPECT_EQ(fresh.size(), QSize(735, 472));
  EXPECT_EQ(fresh.pos(), QPoint(306, 265));
  EXPECT_FALSE(fresh.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(fresh.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(fresh.minimumSize(), QSize(0, 0)) << "the frame is sizeable";

  EXPECT_EQ(fresh.font().pixelSize(), 12);
  // Only the first installed family of the preferred ones is asked for: here IPAPGothic.
  EXPECT_EQ(fresh.font().families(), QStringList{"IPAPGothic"});
  EXPECT_EQ(QFontInfo(fresh.font()).family(), "IPAPGothic");

  const auto& warnings = Control<QComboBox>(fresh, "ComboBox_Warning");
  EXPECT_EQ(warnings.palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  EXPECT_EQ(warnings.maxVisibleItems(), 20);
  EXPECT_FALSE(warnings.isEditable());
  EXPECT_FALSE(warnings.focusPolicy() & Qt::TabFocus);

  const auto& encryption = Control<QComboBox>(fresh, "ComboBox_Encryption");
  EXPECT_EQ(encryption.currentIndex(), -1);
  EXPECT_EQ(encryption.count(), 5);
  EXPECT_EQ(encryption.itemText(0), Utf8("ランダム"));
  EXPECT_EQ(encryption.itemText(4), "4");

  const auto& checkSum = Control<QLineEdit>(fresh, "Edit_CheckSum");
  EXPECT_TRUE(checkSum.isReadOnly());
  EXPECT_EQ(checkSum.palette().color(QPalette::Base), checkSum.palette().color(QPalette::Button));
  EXPECT_EQ(Control<QLineEdit>(fresh, "Edit_Bullet").text(), "0");
  EXPECT_EQ(Control<QLineEdit>(fresh, "Edit_Password").text(), "");
  EXPECT_TRUE(TForm_MainProbe::Password(fresh).empty());
  EXPECT_TRUE(TForm_MainProbe::Updating(fresh));
  for (const auto* box : fresh.findChildren<QCheckBox*>()) {
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  }
}

// Every window and box of the program: classic Windows controls, whatever the desktop's theme,
// and the window font, so that no control or box falls back to another font.
TEST_F(Layout, TheApplicationWearsTheWindowLook) {
  EXPECT_EQ(QApplication::style()->name(), "windows");
  EXPECT_EQ(QApplication::font(), WindowFont());
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), "IPAPGothic");
  EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), 12);
}

// FormCreate clears FUpdating and fabricates once from the state shown.
TEST_F(Layout, CreationFabricatesOnce) {
  EXPECT_FALSE(TForm_MainProbe::Updating(form()));
  EXPECT_EQ(Fabrications(), 1u);
  EXPECT_EQ(Password().size(), 28u);
  EXPECT_EQ(Encryption().currentText(), "1");  // the fixed random source draws 1
  EXPECT_EQ(WarningLines().size(), 2);         // コナミマン and コナミレディ are missing
}

TEST_F(Layout, TabKeyVisitsTheControlsInOrder) {
  QStringList expected = {"Button_Exit",     "Edit_Password",      "PageControl_Main",
                          "Button_Analysis", "Button_Fabrication", "CheckBox_RT_Fabrication"};
  for (const auto& binding : TForm_Main::StateBindings) {
    if (binding.Flag == TFlag::HOMING_MISSILE) {
      expected << "Edit_Bullet"
               << "ComboBox_Encryption";
    }
    expected << binding.ObjectName;
  }
  expected << "Edit_CheckSum"
           << "Button_Exit";

  QStringList visited;
  Get<QWidget>("Button_Exit").setFocus(Qt::TabFocusReason);
  for (int i = 0; i < expected.size(); ++i) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const bool tabStrip = qobject_cast<QTabBar*>(focused) != nullptr;
    visited << (tabStrip ? focused->parentWidget()->objectName() : focused->objectName());
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  EXPECT_EQ(visited.join(" "), expected.join(" "));
}

TEST_F(Layout, ActivationWithoutAFocusedControlFocusesExit) {
  TForm_Main fresh;
  fresh.show();
  fresh.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fresh));
  EXPECT_EQ(QApplication::focusWidget(), &Control<QWidget>(fresh, "Button_Exit"));
}

}  // namespace
}  // namespace ww
