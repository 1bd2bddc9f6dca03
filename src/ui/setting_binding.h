#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace ww {

class TSettingsDocument;

// One setting of the settings file bound to what shows it: where it lives in the file, how the
// value read goes into the control and how the value written comes out of it. Loading and
// saving walk the same rows, so they cannot disagree on a key, an order or a default; each
// value is applied right after it is read, as the file's rules ask.
struct TSettingBinding {
  std::string_view Section;
  std::string_view Key;
  std::function<void(const TSettingsDocument&)> Load;
  std::function<void(TSettingsDocument&)> Save;
};

// A value read only to be dropped, written from `written` (the version of the last writer).
TSettingBinding BindWrittenOnly(std::string_view section, std::string_view key,
                                std::int32_t written);
// An edge of a window, in screen pixels: the window's own edge is the default, so a missing
// key leaves the window where it stands.
TSettingBinding BindLeftEdge(std::string_view section, std::string_view key, QWidget& window);
TSettingBinding BindTopEdge(std::string_view section, std::string_view key, QWidget& window);
// A check box's tick.
TSettingBinding BindTick(std::string_view section, std::string_view key, QCheckBox& box,
                         bool byDefault);
// A field's text, held in the file as Shift_JIS bytes; `loaded` runs once the text is in.
TSettingBinding BindText(std::string_view section, std::string_view key, QLineEdit& field,
                         std::string_view byDefault, std::function<void()> loaded);
// The selected item's index, -1 for none; an index outside the list selects nothing.
TSettingBinding BindItem(std::string_view section, std::string_view key, QComboBox& list,
                         int byDefault);

void LoadSettingBindings(std::span<const TSettingBinding> bindings,
                         const TSettingsDocument& document);
void SaveSettingBindings(std::span<const TSettingBinding> bindings, TSettingsDocument& document);

}  // namespace ww
