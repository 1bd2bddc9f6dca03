// The window's settings file: what a start reads into the controls and what an exit writes.
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include <QGuiApplication>
#include <QScreen>

#include "form_fixture.h"
#include "json/form_limits_json.h"
#include "services/executable_path.h"
#include "support/settings_file_keys.h"
#include "support/temp_folder.h"

namespace ww {
namespace {

// Puts "the executable" in a folder of the test's own for its run, so that the window reads
// and writes a settings file there.
class WindowSettings : public testing::Test {
 protected:
  WindowSettings() : previous_(ExecutablePath()) { OverrideExecutablePath(folder_ / "wwanalyzer"); }
  ~WindowSettings() override { OverrideExecutablePath(previous_); }

  // A created window over a settings file holding `text`, or over none.
  std::unique_ptr<TForm_Main> Start(std::optional<std::string> text) {
    if (text) {
      std::ofstream(SettingsPath(), std::ios::binary) << *text;
    }
    auto form = std::make_unique<TForm_Main>(FixedRandom(0));
    form->FormCreate();
    return form;
  }

  // What the window's destruction handler leaves in the file.
  std::string Saved(TForm_Main& form) {
    form.FormDestroy();
    std::ifstream in(SettingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string SettingsPath() const { return folder_ / "wwanalyzer.ini"; }

 private:
  test::TTempFolder folder_{"wwui-settings"};
  std::string previous_;
};

std::string Keys(const char* section, const std::vector<std::string>& lines) {
  std::string text = std::string("[") + section + "]\r\n";
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text + "\r\n";
}

// The defaults the web page takes from the core are the window's first start's.
TEST_F(WindowSettings, FirstStartShowsTheDefaultsTheCoreGivesEveryFrontEnd) {
  const TJson limits = FormLimitsToJson();
  const auto form = Start(std::nullopt);
  EXPECT_EQ(Control<QLineEdit>(*form, "Edit_Bullet").text(),
            Utf8(limits["bullet_field"]["default"].get<std::string>()));
  EXPECT_EQ(Control<QCheckBox>(*form, "CheckBox_RT_Fabrication").isChecked(),
            limits["real_time_fabrication"].get<bool>());
}

// No file: the layout's position, real-time fabrication on, コナミマン and コナミレディ ticked,
// no bullets and a drawn encryption number; the exit writes all 42 keys in the file's order.
TEST_F(WindowSettings, FirstStartShowsTheDefaultsAndTheExitWritesEveryKey) {
  const auto form = Start(std::nullopt);
  EXPECT_EQ(form->pos(), QPoint(306, 265));
  EXPECT_TRUE(Control<QCheckBox>(*form, "CheckBox_RT_Fabrication").isChecked());
  for (const TStateBoxRow& row : StateBoxes) {
    const bool ticked = row.Flag == TFlag::PARTY_KONAMIMAN || row.Flag == TFlag::PARTY_KONAMILADY;
    EXPECT_EQ(Control<QCheckBox>(*form, row.Name).isChecked(), ticked) << row.Name;
  }
  EXPECT_EQ(Control<QLineEdit>(*form, "Edit_Bullet").text(), "0");
  EXPECT_EQ(Control<QComboBox>(*form, "ComboBox_Encryption").currentText(), "1");

  std::vector<std::string> analysis;
  for (const char* key : test::SettingsFileFlagKeys) {
    const std::string name = key;
    analysis.push_back(name + (name.starts_with("PARTY_KONAMI") ? "=1" : "=0"));
  }
  analysis.push_back("BULLET=0");
  analysis.push_back("ENCRYPTION=1");
  EXPECT_EQ(Saved(*form), Keys("VERSION", {"LAST=4"}) +
                              Keys("POSITION", {"FORM_X=306", "FORM_Y=265"}) +
                              Keys("OPTION", {"RT_FABRICATION=1"}) + Keys("ANALYSIS", analysis));
}

// Each stored value reaches its control, and the exit writes it back as the control holds it.
TEST_F(WindowSettings, StoredValuesReachTheirControlsAndComeBack) {
  const auto form = Start(Keys("OPTION", {"rt_fabrication=0"}) +
                          Keys("ANALYSIS", {"PARTY_KONAMIMAN=0", "KEY_FUMA=1", "LASER=2",
                                            "BULLET=0012", "ENCRYPTION=3"}));
  EXPECT_FALSE(Control<QCheckBox>(*form, "CheckBox_RT_Fabrication").isChecked());
  EXPECT_FALSE(Control<QCheckBox>(*form, "CheckBox_PartyKonamiMan").isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*form, "CheckBox_PartyKonamiLady").isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*form, "CheckBox_KeyFuma").isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*form, "CheckBox_Laser").isChecked());
  EXPECT_EQ(Control<QLineEdit>(*form, "Edit_Bullet").text(), "12");
  EXPECT_EQ(Control<QComboBox>(*form, "ComboBox_Encryption").currentIndex(), 3);

  const std::string saved = Saved(*form);
  for (const char* line :
       {"\r\nRT_FABRICATION=0\r\n", "\r\nPARTY_KONAMIMAN=0\r\n", "\r\nPARTY_KONAMILADY=1\r\n",
        "\r\nKEY_FUMA=1\r\n", "\r\nLASER=1\r\n", "\r\nBULLET=12\r\n", "\r\nENCRYPTION=3\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  }
}

// A stored position that no screen shows any part of opens the window where a first start
// would, and is saved so; one that shows at least a pixel of the window is kept.
TEST_F(WindowSettings, PositionOffEveryScreenFallsBackToTheLayoutsPlace) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(QGuiApplication::screens().size(), 1) << "the cases assume one screen";
  const QSize window(735, 472);
  const QPoint laidOut(306, 265);
  constexpr int IntLimit = std::numeric_limits<int>::max();
  struct TCase {
    const char* Name;
    std::string X, Y;
    QPoint Expected;
  };
  const TCase cases[] = {
      {"far up and left", "-5000", "-5000", laidOut},
      {"beyond 16 bits", "99999", "99999", laidOut},
      {"beyond 16 bits on one axis only", "99999", "10", laidOut},
      {"hexadecimal", "0x20", "40", {32, 40}},
      {"one column showing at the left",
       std::to_string(screen.left() - window.width() + 1),
       "0",
       {screen.left() - window.width() + 1, 0}},
      {"one column past the left", std::to_string(screen.left() - window.width()), "0", laidOut},
      {"one row showing at the bottom", "0", std::to_string(screen.bottom()), {0, screen.bottom()}},
      {"one row past the bottom", "0", std::to_string(screen.bottom() + 1), laidOut},
      {"only the top stored, off the screen", "", "-5000", laidOut},
      // The window's rectangle would end past the largest integer: off every screen too.
      {"at the integer limit", "2147483647", "2147483647", laidOut},
      {"right edge one past the integer limit", std::to_string(IntLimit - window.width() + 2), "0",
       laidOut},
      {"bottom edge one past the integer limit", "0",
       std::to_string(IntLimit - window.height() + 2), laidOut},
      {"right edge at the integer limit", std::to_string(IntLimit - window.width() + 1), "0",
       laidOut},
      {"at the lowest integer", "-2147483648", "-2147483648", laidOut},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> lines;
    if (!c.X.empty()) {
      lines.push_back("FORM_X=" + c.X);
    }
    lines.push_back("FORM_Y=" + c.Y);
    const auto form = Start(Keys("POSITION", lines));
    EXPECT_EQ(form->pos(), c.Expected);
    const std::string saved = Saved(*form);
    for (const std::string& line : {"\nFORM_X=" + std::to_string(c.Expected.x()) + "\r\n",
                                    "\nFORM_Y=" + std::to_string(c.Expected.y()) + "\r\n"}) {
      EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
    }
  }
}

}  // namespace
}  // namespace ww
