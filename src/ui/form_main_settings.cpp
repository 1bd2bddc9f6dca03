// The settings file carries the window position, the real-time option and the state of the
// analysis page from one run to the next. Each setting is one row of SettingBindings(), which
// loading and saving both walk, in the file's order: the window's own rows, then the form's
// (form/form_settings.h), whose defaults are the core's.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QScreen>

#include "form/form_settings.h"
#include "services/settings_file.h"
#include "ui/form_main.h"
#include "ui/setting_binding.h"

namespace ww {
namespace {

constexpr std::string_view SectionVersion = "VERSION";
constexpr std::string_view SectionPosition = "POSITION";

}  // namespace

std::vector<TSettingBinding> TForm_Main::SettingBindings() {
  // Each edge is applied as soon as it is read and takes the window's current edge as its
  // default, so a file that holds only one of the two moves the window along that one alone.
  std::vector<TSettingBinding> rows = {
      BindWrittenOnly(SectionVersion, "LAST", static_cast<std::int32_t>(FVersion.FileVersionMS)),
      BindLeftEdge(SectionPosition, "FORM_X", *this),
      BindTopEdge(SectionPosition, "FORM_Y", *this),
  };
  for (TSettingBinding& row : FormSettingBindings(FModel)) {
    rows.push_back(std::move(row));
  }
  return rows;
}

void TForm_Main::LoadSettings() {
  const auto document = OpenSettingsFile();
  LoadSettingBindings(SettingBindings(), *document);
  KeepOnAScreen();
}

bool TForm_Main::SaveSettings() {
  auto document = OpenSettingsFile();
  SaveSettingBindings(SettingBindings(), *document);
  return CommitSettingsFile(std::move(document));
}

// A stored position that no screen shows any part of (a monitor since unplugged, a hand-edited
// file) would open the window out of reach, and the next exit would store it so again; such a
// window starts where a first start puts it. A position on some screen is kept as stored.
void TForm_Main::KeepOnAScreen() {
  const QRect stored(pos(), size());
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->geometry().intersects(stored)) {
      return;
    }
  }
  move(LaidOutPosition);
}

}  // namespace ww
