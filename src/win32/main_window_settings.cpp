// The settings file's rows, in the file's order: the window's own (the version of the last
// writer, its position), then the form's (form/form_settings.h). They are the Qt window's rows
// with the same keys, so that either window reads what the other wrote.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "form/form_layout.h"
#include "form/form_settings.h"
#include "services/application_title.h"
#include "services/settings_document.h"
#include "services/settings_file.h"
#include "services/win32/wide_text.h"
#include "win32/main_window.h"

namespace ww {

namespace {

constexpr const char* LaidOutCaption = "コナミワイワイワールド ルゼム アナライザ";
constexpr std::string_view SectionVersion = "VERSION";
constexpr std::string_view SectionPosition = "POSITION";

// No screen lies this far out, and a window placed within it keeps its far edge within what an
// integer holds; a stored edge beyond it is placed here instead.
constexpr std::int32_t FarthestEdge = 1 << 30;

int PlaceableEdge(std::int32_t edge) {
  return std::clamp(edge, -FarthestEdge, FarthestEdge);
}

}  // namespace

POINT TWin32FormMain::Position() const {
  RECT outer{};
  GetWindowRect(window_, &outer);
  return {outer.left, outer.top};
}

void TWin32FormMain::MoveTo(int left, int top) {
  SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<TSettingBinding> TWin32FormMain::SettingBindings() {
  // Each edge is applied as soon as it is read and takes the window's current edge as its
  // default, so a file that holds only one of the two moves the window along that one alone.
  std::vector<TSettingBinding> rows = {
      BindWrittenOnly(SectionVersion, "LAST", static_cast<std::int32_t>(FVersion.FileVersionMS)),
      {SectionPosition, "FORM_X",
       [this](const TSettingsDocument& document) {
         const POINT at = Position();
         MoveTo(PlaceableEdge(document.ReadInteger(SectionPosition, "FORM_X", at.x)), at.y);
       },
       [this](TSettingsDocument& document) {
         document.WriteInteger(SectionPosition, "FORM_X", Position().x);
       }},
      {SectionPosition, "FORM_Y",
       [this](const TSettingsDocument& document) {
         const POINT at = Position();
         MoveTo(at.x, PlaceableEdge(document.ReadInteger(SectionPosition, "FORM_Y", at.y)));
       },
       [this](TSettingsDocument& document) {
         document.WriteInteger(SectionPosition, "FORM_Y", Position().y);
       }},
  };
  for (TSettingBinding& row : FormSettingBindings(FModel)) {
    rows.push_back(std::move(row));
  }
  return rows;
}

void TWin32FormMain::LoadSettings() {
  const auto document = OpenSettingsFile();
  LoadSettingBindings(SettingBindings(), *document);
  KeepOnAScreen();
}

bool TWin32FormMain::SaveSettings() {
  auto document = OpenSettingsFile();
  SaveSettingBindings(SettingBindings(), *document);
  return CommitSettingsFile(std::move(document));
}

// A stored position that no screen shows any part of would open the window out of reach; such
// a window starts where a first start puts it.
void TWin32FormMain::KeepOnAScreen() {
  RECT outer{};
  GetWindowRect(window_, &outer);
  if (MonitorFromRect(&outer, MONITOR_DEFAULTTONULL) == nullptr) {
    MoveTo(LaidOutLeft, LaidOutTop);
  }
}

void TWin32FormMain::FormCreate() {
  SetApplicationTitle(LaidOutCaption);
  SetWindowTextW(window_, WideFromUtf8(FormatVersionCaption(LaidOutCaption, FVersion)).c_str());
  FModel.FormCreate([this] { LoadSettings(); });
}

void TWin32FormMain::FormDestroy() {
  SaveSettings();
}

}  // namespace ww
