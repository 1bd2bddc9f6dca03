/*
 * Creates every control of the window in the constructor and leaves the pointers in the form's
 * members, after which the colour table is filled, the events are connected and the program
 * version is read, in that order. Two static tables tie each flag and each group to a member
 * pointer and an object name: the builders store new controls through those pointers, and the tab
 * order and the colour table read them back. Positions and sizes come from the shared layout, and
 * captions of flags and groups from the core's tables. Each control has a Qt parent, which owns
 * it.
 */
#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <QVBoxLayout>

#include "codec/window_order.h"
#include "entry/password_field.h"
#include "entry/sjis.h"
#include "form/form_layout.h"
#include "rules/bullet_text.h"
#include "rules/default_state.h"
#include "services/program_version.h"
#include "ui/form_main.h"
#include "ui/limited_line_edit.h"
#include "ui/text_colour.h"
#include "ui/window_look.h"

namespace ww {

namespace {

// FormCreate reads this back through windowTitle() as the application title, then adds the version
// to it, so it must stay free of version text.
constexpr const char* LaidOutCaption = "コナミワイワイワールド ルゼム アナライザ";
// The window's shared layout in Qt's terms; the page control's panel starts below the top band.
QRect RectOf(const TPlace& place) {
  // The braces call QRect's constructor of left, top, width and height: the last two are a size,
  // not the opposite corner.
  return {place.Left, place.Top, place.Width, place.Height};
}

// A string_view need not end in a zero byte, so its length is passed along.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The length of a text in the unit of the password field's limit. toStdString gives UTF-8, which
// is converted before counting: "Aあ" is 2 characters and 4 bytes of UTF-8, but counts 3 here.
std::size_t SjisByteCount(const QString& text) {
  return Utf8ToSjis(text.toStdString()).size();
}

// The control's own arguments come first and the parent last, as Qt's constructors take them, so a
// button is made as QPushButton(text, parent). The geometry is relative to `parent`, which also
// deletes the control.
template <typename TControl, typename... TArgs>
TControl* Place(QWidget* parent, const char* name, QRect geometry, TArgs&&... args) {
  auto* control = new TControl(std::forward<TArgs>(args)..., parent);
  control->setObjectName(name);
  control->setGeometry(geometry);
  return control;
}

// The flag's number is the row's index, so FlagTable's rows must stand in the order of the TFlag
// values.
QString CaptionOf(TFlag flag) {
  return FromUtf8(FlagTable[static_cast<std::size_t>(flag)].Caption);
}

QString CaptionOf(TFlagGroup group) {
  return FromUtf8(FlagGroupInfo(group).Caption);
}

TFlagGroup GroupOf(TFlag flag) {
  return FlagTable[static_cast<std::size_t>(flag)].Group;
}

}  // namespace

// clang-format off
const std::array<TForm_Main::TStateBinding, FlagCount> TForm_Main::StateBindings = {{
    {TFlag::KEY_GOEMON, &TForm_Main::CheckBox_KeyGoemon, "CheckBox_KeyGoemon"},
    {TFlag::KEY_SIMON, &TForm_Main::CheckBox_KeySimon, "CheckBox_KeySimon"},
    {TFlag::KEY_FUMA, &TForm_Main::CheckBox_KeyFuma, "CheckBox_KeyFuma"},
    {TFlag::KEY_MIKEY, &TForm_Main::CheckBox_KeyMikey, "CheckBox_KeyMikey"},
    {TFlag::KEY_MOAI, &TForm_Main::CheckBox_KeyMoai, "CheckBox_KeyMoai"},
    {TFlag::KEY_KONG, &TForm_Main::CheckBox_KeyKong, "CheckBox_KeyKong"},
    {TFlag::KEY_UNKNOWN, &TForm_Main::CheckBox_KeyUnknown, "CheckBox_KeyUnknown"},
    {TFlag::KEY_DELETEOBJECT, &TForm_Main::CheckBox_KeyDeleteObject, "CheckBox_KeyDeleteObject"},
    {TFlag::PARTY_KONAMIMAN, &TForm_Main::CheckBox_PartyKonamiMan, "CheckBox_PartyKonamiMan"},
    {TFlag::PARTY_KONAMILADY, &TForm_Main::CheckBox_PartyKonamiLady, "CheckBox_PartyKonamiLady"},
    {TFlag::PARTY_GOEMON, &TForm_Main::CheckBox_PartyGoemon, "CheckBox_PartyGoemon"},
    {TFlag::PARTY_SIMON, &TForm_Main::CheckBox_PartySimon, "CheckBox_PartySimon"},
    {TFlag::PARTY_FUMA, &TForm_Main::CheckBox_PartyFuma, "CheckBox_PartyFuma"},
    {TFlag::PARTY_MIKEY, &TForm_Main::CheckBox_PartyMikey, "CheckBox_PartyMikey"},
    {TFlag::PARTY_MOAI, &TForm_Main::CheckBox_PartyMoai, "CheckBox_PartyMoai"},
    {TFlag::PARTY_KONG, &TForm_Main::CheckBox_PartyKong, "CheckBox_PartyKong"},
    {TFlag::WEAPON_KONAMIMAN, &TForm_Main::CheckBox_WeaponKonamiMan, "CheckBox_WeaponKonamiMan"},
    {TFlag::WEAPON_KONAMILADY, &TForm_Main::CheckBox_WeaponKonamiLady, "CheckBox_WeaponKonamiLady"},
    {TFlag::WEAPON_GOEMON, &TForm_Main::CheckBox_WeaponGoemon, "CheckBox_WeaponGoemon"},
    {TFlag::WEAPON_SIMON, &TForm_Main::CheckBox_WeaponSimon, "CheckBox_WeaponSimon"},
    {TFlag::WEAPON_FUMA, &TForm_Main::CheckBox_WeaponFuma, "CheckBox_WeaponFuma"},
    {TFlag::WEAPON_MIKEY, &TForm_Main::CheckBox_WeaponMikey, "CheckBox_WeaponMikey"},
    {TFlag::WEAPON_MOAI, &TForm_Main::CheckBox_WeaponMoai, "CheckBox_WeaponMoai"},
    {TFlag::WEAPON_KONG, &TForm_Main::CheckBox_WeaponKong, "CheckBox_WeaponKong"},
    {TFlag::RICE_BALL, &TForm_Main::CheckBox_RiceBall, "CheckBox_RiceBall"},
    {TFlag::MANTLE, &TForm_Main::CheckBox_Mantle, "CheckBox_Mantle"},
    {TFlag::ARMOR, &TForm_Main::CheckBox_Armor, "CheckBox_Armor"},
    {TFlag::CAPSULE, &TForm_Main::CheckBox_Capsule, "CheckBox_Capsule"},
    {TFlag::UNKNOWN, &TForm_Main::CheckBox_Unknown, "CheckBox_Unknown"},
    {TFlag::UNKNOWN_1, &TForm_Main::CheckBox_Unknown_1, "CheckBox_Unknown_1"},
    {TFlag::UNKNOWN_2, &TForm_Main::CheckBox_Unknown_2, "CheckBox_Unknown_2"},
    {TFlag::UNKNOWN_3, &TForm_Main::CheckBox_Unknown_3, "CheckBox_Unknown_3"},
    {TFlag::HOMING_MISSILE, &TForm_Main::CheckBox_HomingMissile, "CheckBox_HomingMissile"},
    {TFlag::LASER, &TForm_Main::CheckBox_Laser, "CheckBox_Laser"},
    {TFlag::ROCKET_PUNCH, &TForm_Main::CheckBox_RocketPunch, "CheckBox_RocketPunch"},
    {TFlag::RIPPLE_LASER, &TForm_Main::CheckBox_RippleLaser, "CheckBox_RippleLaser"},
}};

// Searches by flag because the rows stand in layout order. The row only says which member holds
// the box, so it can be asked for before the box exists; BuildStateGroups does that to fill the
// member.
const TForm_Main::TStateBinding& TForm_Main::BindingOf(TFlag flag) {
  for (const TStateBinding& binding : StateBindings) {
    if (binding.Flag == flag) {
      return binding;
    }
  }
  throw std::logic_error("a state flag without a check box");
}

// A row left out still compiles, as the array's last element would then hold a null member
// pointer, so a new group needs its row here as well as a larger FlagGroupCount.
const std::array<TForm_Main::TGroupBinding, FlagGroupCount> TForm_Main::GroupBindings = {{
    {TFlagGroup::Key, &TForm_Main::GroupBox_Key, "GroupBox_Key"},
    {TFlagGroup::Party, &TForm_Main::GroupBox_Party, "GroupBox_Party"},
    {TFlagGroup::Weapon, &TForm_Main::GroupBox_Weapon, "GroupBox_Weapon"},
    {TFlagGroup::Item, &TForm_Main::GroupBox_Item, "GroupBox_Item"},
    {TFlagGroup::Unknown, &TForm_Main::GroupBox_Unknown, "GroupBox_Unknown"},
    {TFlagGroup::BigViper, &TForm_Main::GroupBox_BigViper, "GroupBox_BigViper"},
    {TFlagGroup::TwinBee, &TForm_Main::GroupBox_TwinBee, "GroupBox_TwinBee"},
}};
// clang-format on

// The seed is the time in whole seconds, as the program has always seeded its generator.
TForm_Main::TForm_Main(QWidget* parent) : TForm_Main(TRandom15{}, parent) {}

// An empty `random`, which the other constructor passes, selects the generator's output. FRandom
// draws on FRandomGenerator and FModel receives FRandom, so the members must stay declared in this
// order. FModel also gets this window as its view while all the control pointers are still null.
TForm_Main::TForm_Main(TRandom15 random, QWidget* parent)
    : QWidget(parent),
      FRandomGenerator(static_cast<std::uint32_t>(std::time(nullptr))),
      FRandom(random ? std::move(random) : FRandomGenerator.Source()),
      FModel(*this, FRandom) {
  // The controls must exist first: the next call copies their pointers and WireEvents dereferences
  // them. Values set while building, such as the bullet text, run none of the form's handlers,
  // since nothing is connected yet.
  BuildWindow();
  BindColourControls();
  WireEvents();
  // FormCreate puts this version into the caption, so it has to be read before that handler runs.
  LoadProgramVersion(FVersion);
}

// The controls are children of the window and are deleted by QWidget's destructor, after the
// form's own members are gone.
TForm_Main::~TForm_Main() = default;

void TForm_Main::BuildWindow() {
  setObjectName("Form_Main");
  setWindowTitle(QString::fromUtf8(LaidOutCaption));
  // A sizeable frame with the system menu and the minimize box, but no maximize box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  // Fills the window with the palette's button colour, the same one the checksum field takes for
  // its background.
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  // The position is that of the window frame, while the size below leaves the frame out and covers
  // the client area alone.
  move(LaidOutPosition);
  resize(ClientWidth, ClientHeight);

  BuildCommonPanel();
  BuildAnalysisPanel();
  // The layout moves only the two panels; the controls inside them keep their fixed places. The
  // top panel's height is fixed and the lower one has the stretch, so a window made 50 pixels
  // taller gives all 50 to Panel_Analysis.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel_Common);
  layout->addWidget(Panel_Analysis, 1);
  // Comes last because it links controls from both panels.
  BuildTabOrder();
}

void TForm_Main::BuildCommonPanel() {
  Panel_Common = new QWidget(this);
  Panel_Common->setObjectName("Panel_Common");
  // BuildAnalysisPanel subtracts the same height from the page control's place, so the two must
  // agree.
  Panel_Common->setFixedHeight(TopBandHeight);

  Button_Exit =
      Place<QPushButton>(Panel_Common, "Button_Exit", RectOf(ExitPlace), QString::fromUtf8("終了"));

  ComboBox_Warning = Place<QComboBox>(Panel_Common, "ComboBox_Warning", RectOf(WarningPlace));
  ComboBox_Warning->setMaxVisibleItems(WarningListLines);
  ComboBox_Warning->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  // Its own colour. Its font is the window's: giving it a copy of its own would change nothing
  // but have Qt build the drop-down list at start instead of when it is first opened.
  QPalette red = ComboBox_Warning->palette();
  // Styles differ in the role they draw a list's text with, so the colour goes into all three.
  // Without a colour group, setColor covers the active, inactive and disabled states alike.
  for (const auto role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText}) {
    red.setColor(role, ErrorTextColour());
  }
  ComboBox_Warning->setPalette(red);

  Label_Password = Place<QLabel>(Panel_Common, "Label_Password", RectOf(PasswordLabelPlace),
                                 QString::fromUtf8("パスワード"));
  // The limit is in bytes and only makes sense together with the counter passed after it.
  Edit_Password = Place<TLimitedLineEdit>(Panel_Common, "Edit_Password", RectOf(PasswordPlace),
                                          PasswordFieldBytes, SjisByteCount);
}

void TForm_Main::BuildAnalysisPanel() {
  Panel_Analysis = new QWidget(this);
  Panel_Analysis->setObjectName("Panel_Analysis");

  // The place is given in window coordinates, but the panel's origin lies one band lower. With a
  // band of 40, a top of 45 would become 5 inside the panel.
  PageControl_Main = Place<QTabWidget>(Panel_Analysis, "PageControl_Main",
                                       RectOf(PageControlPlace).translated(0, -TopBandHeight));
  // Both pages start without a parent; addTab hands them to the tab widget, which then owns them.
  TabSheet_Analysis = new QWidget;
  TabSheet_Analysis->setObjectName("TabSheet_Analysis");
  TabSheet_PlayOnWords = new QWidget;
  TabSheet_PlayOnWords->setObjectName("TabSheet_PlayOnWords");
  PageControl_Main->addTab(TabSheet_Analysis, QString::fromUtf8("解析／捏造"));
  PageControl_Main->addTab(TabSheet_PlayOnWords, QString::fromUtf8("語呂合わせ"));
  // The page lock is installed later, in WireEvents, so the form is not asked about this choice of
  // page.
  PageControl_Main->setCurrentWidget(TabSheet_Analysis);
  BuildAnalysisPage(TabSheet_Analysis);
}

// Places here are relative to the page itself, so they are used without the band's shift.
void TForm_Main::BuildAnalysisPage(QWidget* page) {
  Button_Analysis = Place<QPushButton>(page, "Button_Analysis", RectOf(AnalysisPlace),
                                       QString::fromUtf8("↓解析"));
  Button_Fabrication = Place<QPushButton>(page, "Button_Fabrication", RectOf(FabricationPlace),
                                          QString::fromUtf8("↑捏造"));
  CheckBox_RT_Fabrication = Place<QCheckBox>(page, "CheckBox_RT_Fabrication", RectOf(RealTimePlace),
                                             QString::fromUtf8("リアルタイム捏造"));
  BuildStateGroups(page);

  Label_Bullet =
      Place<QLabel>(page, "Label_Bullet", RectOf(BulletLabelPlace), QString::fromUtf8("弾丸"));
  // This limit counts characters, hence a different counter from the password field's.
  Edit_Bullet = Place<TLimitedLineEdit>(page, "Edit_Bullet", RectOf(BulletPlace),
                                        BulletFieldCharacters, CharacterCount);
  Edit_Bullet->setText(QString::number(DefaultState().BULLET));
  // Digits only: what an input method composes never reaches the field.
  Edit_Bullet->setAttribute(Qt::WA_InputMethodEnabled, false);

  Label_Encryption = Place<QLabel>(page, "Label_Encryption", RectOf(EncryptionLabelPlace),
                                   QString::fromUtf8("暗号化"));
  ComboBox_Encryption = Place<QComboBox>(page, "ComboBox_Encryption", RectOf(EncryptionPlace));
  // The bound is inclusive: the list gets EncryptionCount + 1 rows, and each row's index is the
  // number its caption was made from.
  for (int item = 0; item <= EncryptionCount; ++item) {
    ComboBox_Encryption->addItem(QString::fromStdString(EncryptionItemCaption(item)));
  }
  // Has to follow the loop, because Qt selects row 0 by itself when the first item enters an empty
  // list.
  ComboBox_Encryption->setCurrentIndex(-1);  // nothing chosen until the settings are read

  Label_CheckSum = Place<QLabel>(page, "Label_CheckSum", RectOf(CheckSumLabelPlace),
                                 QString::fromUtf8("チェックサム"));
  Edit_CheckSum = Place<QLineEdit>(page, "Edit_CheckSum", RectOf(CheckSumPlace));
  // Read-only rather than disabled, so the field can still take the focus and its text can be
  // selected and copied.
  Edit_CheckSum->setReadOnly(true);
  QPalette buttonFace = Edit_CheckSum->palette();
  // Base is the role a line edit paints its background with; giving it the button colour makes the
  // field look like part of the window's face.
  buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
  Edit_CheckSum->setPalette(buttonFace);
}

// The group boxes and their check boxes are created in the core's window order, which is also
// the order a screen reader walks them in.
void TForm_Main::BuildStateGroups(QWidget* page) {
  // Each group asked for must have a row in GroupBindings. The written return type hands out the
  // table's row itself instead of a copy.
  const auto GroupBindingOf = [](TFlagGroup group) -> const TGroupBinding& {
    return *std::find_if(GroupBindings.begin(), GroupBindings.end(),
                         [group](const TGroupBinding& b) { return b.Group == group; });
  };
  // The groups come first because the second loop uses them as parents; a check box created with a
  // null parent would become a window of its own.
  for (const TFlagGroup group : WindowGroupOrder) {
    const TGroupBinding& binding = GroupBindingOf(group);
    // Stores the new box in the member the row names: the row of TFlagGroup::Key sets
    // GroupBox_Key.
    this->*binding.Control =
        Place<QGroupBox>(page, binding.ObjectName, RectOf(GroupPlaceOf(group)), CaptionOf(group));
  }
  for (const TFlag flag : WindowFlagOrder) {
    const TStateBinding& state = BindingOf(flag);
    // The position is relative to the flag's group box. All boxes share the left edge and height,
    // while the top and width depend on the flag.
    this->*state.Control = Place<QCheckBox>(
        this->*GroupBindingOf(GroupOf(flag)).Control, state.ObjectName,
        {BoxLeft, BoxRowOf(flag).Top, BoxRowOf(flag).Width, BoxHeight}, CaptionOf(flag));
  }
}

// Button_Exit, Edit_Password, the tab strip, the page's buttons, the state boxes group by
// group with the bullet field and the encryption list before the two ship groups, and last
// the checksum field.
void TForm_Main::BuildTabOrder() {
  std::vector<QWidget*> chain = {Button_Exit,     Edit_Password,      PageControl_Main,
                                 Button_Analysis, Button_Fabrication, CheckBox_RT_Fabrication};
  bool fieldsPlaced = false;
  // The two fields go in before the first BigViper flag, and fieldsPlaced keeps later flags of
  // that group from adding them again. Flags of the groups Unknown, BigViper, BigViper give box,
  // bullet field, encryption list, box, box. The fields enter the chain only through this branch,
  // so WindowFlagOrder must hold a BigViper flag.
  for (const TFlag flag : WindowFlagOrder) {
    if (GroupOf(flag) == TFlagGroup::BigViper && !fieldsPlaced) {
      chain.push_back(Edit_Bullet);
      chain.push_back(ComboBox_Encryption);
      fieldsPlaced = true;
    }
    chain.push_back(&CheckBoxOf(BindingOf(flag)));
  }
  chain.push_back(Edit_CheckSum);
  // Each call puts the second control right after the first, so the pairs must run from front to
  // back: a chain of A, B, C needs A-B, then B-C.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    setTabOrder(chain[i - 1], chain[i]);
  }
}

// Fills the table that leads from a colour control's number to its widget. It copies the pointers
// as they are now, so a control created anew later would have to be entered again. The state check
// boxes are not in it; ShowBoxColour names them by flag.
void TForm_Main::BindColourControls() {
  auto& controls = FColourControls;
  controls[static_cast<std::size_t>(TColourControl::PasswordLabel)] = Label_Password;
  controls[static_cast<std::size_t>(TColourControl::PasswordField)] = Edit_Password;
  controls[static_cast<std::size_t>(TColourControl::BulletLabel)] = Label_Bullet;
  controls[static_cast<std::size_t>(TColourControl::BulletField)] = Edit_Bullet;
  controls[static_cast<std::size_t>(TColourControl::CheckSumLabel)] = Label_CheckSum;
  controls[static_cast<std::size_t>(TColourControl::CheckSumField)] = Edit_CheckSum;
  // GroupBoxOf turns a group into its colour control, so a group added to GroupBindings is entered
  // here without another line.
  for (const TGroupBinding& group : GroupBindings) {
    controls[static_cast<std::size_t>(GroupBoxOf(group.Group))] = this->*group.Control;
  }
}

}  // namespace ww
