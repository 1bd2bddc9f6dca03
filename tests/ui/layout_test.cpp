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

struct TControlRow {
  const char* Name;
  const char* Kind;  // Qt class
  const char* Parent;
  QRect Geometry;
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

// The 36 state boxes, each group in its tab order, as laid out at 96 dpi.
struct TStateBoxRow {
  const char* Name;
  const char* Group;
  QRect Geometry;
  const char* Caption;
  TFlag Flag;
};

// clang-format off
const TStateBoxRow StateBoxes[] = {
    {"CheckBox_KeyGoemon", "GroupBox_Key", {16, 72, 78, 17}, "江戸", TFlag::KEY_GOEMON},
    {"CheckBox_KeySimon", "GroupBox_Key", {16, 96, 78, 17}, "キャッスル", TFlag::KEY_SIMON},
    {"CheckBox_KeyFuma", "GroupBox_Key", {16, 120, 78, 17}, "地獄", TFlag::KEY_FUMA},
    {"CheckBox_KeyMikey", "GroupBox_Key", {16, 144, 78, 17}, "港町", TFlag::KEY_MIKEY},
    {"CheckBox_KeyMoai", "GroupBox_Key", {16, 168, 78, 17}, "怪獣", TFlag::KEY_MOAI},
    {"CheckBox_KeyKong", "GroupBox_Key", {16, 192, 78, 17}, "都会", TFlag::KEY_KONG},
    {"CheckBox_KeyUnknown", "GroupBox_Key", {16, 216, 78, 17}, "謎Ａ", TFlag::KEY_UNKNOWN},
    {"CheckBox_KeyDeleteObject", "GroupBox_Key", {16, 240, 78, 17}, "謎Ｂ", TFlag::KEY_DELETEOBJECT},
    {"CheckBox_PartyKonamiMan", "GroupBox_Party", {16, 24, 81, 17}, "コナミマン", TFlag::PARTY_KONAMIMAN},
    {"CheckBox_PartyKonamiLady", "GroupBox_Party", {16, 48, 81, 17}, "コナミレディ", TFlag::PARTY_KONAMILADY},
    {"CheckBox_PartyGoemon", "GroupBox_Party", {16, 72, 81, 17}, "ゴエモン", TFlag::PARTY_GOEMON},
    {"CheckBox_PartySimon", "GroupBox_Party", {16, 96, 81, 17}, "シモン", TFlag::PARTY_SIMON},
    {"CheckBox_PartyFuma", "GroupBox_Party", {16, 120, 81, 17}, "フウマ", TFlag::PARTY_FUMA},
    {"CheckBox_PartyMikey", "GroupBox_Party", {16, 144, 81, 17}, "マイキー", TFlag::PARTY_MIKEY},
    {"CheckBox_PartyMoai", "GroupBox_Party", {16, 168, 81, 17}, "モアイ", TFlag::PARTY_MOAI},
    {"CheckBox_PartyKong", "GroupBox_Party", {16, 192, 81, 17}, "コング", TFlag::PARTY_KONG},
    {"CheckBox_WeaponKonamiMan", "GroupBox_Weapon", {16, 24, 89, 17}, "ビームガン", TFlag::WEAPON_KONAMIMAN},
    {"CheckBox_WeaponKonamiLady", "GroupBox_Weapon", {16, 48, 91, 17}, "ヒートガン", TFlag::WEAPON_KONAMILADY},
    {"CheckBox_WeaponGoemon", "GroupBox_Weapon", {16, 72, 91, 17}, "小判", TFlag::WEAPON_GOEMON},
    {"CheckBox_WeaponSimon", "GroupBox_Weapon", {16, 96, 91, 17}, "クロス", TFlag::WEAPON_SIMON},
    {"CheckBox_WeaponFuma", "GroupBox_Weapon", {16, 120, 91, 17}, "手裏剣", TFlag::WEAPON_FUMA},
    {"CheckBox_WeaponMikey", "GroupBox_Weapon", {16, 144, 91, 17}, "パチンコ", TFlag::WEAPON_MIKEY},
    {"CheckBox_WeaponMoai", "GroupBox_Weapon", {16, 168, 89, 17}, "イオンリング", TFlag::WEAPON_MOAI},
    {"CheckBox_WeaponKong", "GroupBox_Weapon", {16, 192, 91, 17}, "岩", TFlag::WEAPON_KONG},
    {"CheckBox_RiceBall", "GroupBox_Item", {16, 24, 81, 17}, "おにぎり", TFlag::RICE_BALL},
    {"CheckBox_Mantle", "GroupBox_Item", {16, 48, 81, 17}, "マント", TFlag::MANTLE},
    {"CheckBox_Armor", "GroupBox_Item", {16, 72, 81, 17}, "鎧", TFlag::ARMOR},
    {"CheckBox_Capsule", "GroupBox_Item", {16, 96, 81, 17}, "カプセル", TFlag::CAPSULE},
    {"CheckBox_Unknown", "GroupBox_Unknown", {16, 24, 81, 17}, "不明その１", TFlag::UNKNOWN},
    {"CheckBox_Unknown_1", "GroupBox_Unknown", {16, 48, 81, 17}, "不明その２", TFlag::UNKNOWN_1},
    {"CheckBox_Unknown_2", "GroupBox_Unknown", {16, 72, 81, 17}, "不明その３", TFlag::UNKNOWN_2},
    {"CheckBox_Unknown_3", "GroupBox_Unknown", {16, 96, 81, 17}, "不明その４", TFlag::UNKNOWN_3},
    {"CheckBox_HomingMissile", "GroupBox_BigViper", {16, 24, 113, 17}, "ホーミングミサイル", TFlag::HOMING_MISSILE},
    {"CheckBox_Laser", "GroupBox_BigViper", {16, 48, 113, 17}, "レーザー", TFlag::LASER},
    {"CheckBox_RocketPunch", "GroupBox_TwinBee", {16, 24, 113, 17}, "ロケットパンチ", TFlag::ROCKET_PUNCH},
    {"CheckBox_RippleLaser", "GroupBox_TwinBee", {16, 48, 113, 17}, "リップルレーザー", TFlag::RIPPLE_LASER},

};
// clang-format on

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
  ASSERT_EQ(pages.count(), 2);
  EXPECT_EQ(pages.tabText(0), Utf8("解析／捏造"));
  EXPECT_EQ(pages.tabText(1), Utf8("語呂合わせ"));
  EXPECT_EQ(pages.widget(1)->objectName(), "TabSheet_PlayOnWords");
  EXPECT_EQ(pages.currentWidget()->objectName(), "TabSheet_Analysis");
  EXPECT_EQ(Get<QWidget>("Panel_Common").geometry(), QRect(0, 0, 735, 89));
  EXPECT_EQ(Get<QWidget>("Panel_Analysis").geometry(), QRect(0, 89, 735, 383));
}

// Every flag has exactly one box, the one named for it, whose caption is the flag's.
TEST_F(Layout, EveryFlagIsBoundToItsOwnBox) {
  std::set<TFlag> flags;
  std::set<const QCheckBox*> boxes;
  for (const TStateBoxRow& row : StateBoxes) {
    SCOPED_TRACE(row.Name);
    const auto binding =
        std::find_if(TForm_Main::StateBindings.begin(), TForm_Main::StateBindings.end(),
                     [&](const TForm_Main::TStateBinding& b) { return b.Flag == row.Flag; });
    ASSERT_NE(binding, TForm_Main::StateBindings.end());
    const QCheckBox& box = form().CheckBoxOf(*binding);
    EXPECT_EQ(&box, &Box(row.Name));
    EXPECT_EQ(box.text(), Utf8(FlagTable[static_cast<std::size_t>(row.Flag)].Caption));
    flags.insert(row.Flag);
    boxes.insert(&box);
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
  EXPECT_FALSE(encryption.isEditable()) << "the encryption list takes no typing";
  for (const auto* box : fresh.findChildren<QCheckBox*>()) {
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  }

  // Until the creation handler has run, no change of the state fabricates, not even with
  // "リアルタイム捏造" ticked.
  QSignalSpy fabrications(&fresh, &TForm_Main::PasswordFabricated);
  Control<QCheckBox>(fresh, "CheckBox_RT_Fabrication").setChecked(true);
  Control<QCheckBox>(fresh, "CheckBox_Armor").click();
  EXPECT_EQ(fabrications.count(), 0);
  // The password the window holds is empty: an analysis finds no letters.
  Control<QPushButton>(fresh, "Button_Analysis").click();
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
  EXPECT_EQ(Fabrications(), 1);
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
