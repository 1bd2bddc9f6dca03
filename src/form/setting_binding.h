#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "codec/password_data.h"
#include "form/form_controls.h"

namespace ww {

class TFormModel;
class TSettingsDocument;

// One setting of the settings file bound to what shows it: where it lives in the file, how the
// value read goes into the form (or the window) and how the value written comes out of it.
// Loading and saving walk the same rows, so they cannot disagree on a key, an order or a
// default; each value is applied right after it is read, as the file's rules ask.
struct TSettingBinding {
  std::string_view Section;
  std::string_view Key;
  std::function<void(const TSettingsDocument&)> Load;
  std::function<void(TSettingsDocument&)> Save;
};

// A value read only to be dropped, written from `written` (the version of the last writer).
TSettingBinding BindWrittenOnly(std::string_view section, std::string_view key,
                                std::int32_t written);
// A state box's tick, and the tick of "リアルタイム捏造".
TSettingBinding BindTick(std::string_view section, std::string_view key, TFormModel& form,
                         TFlag flag, bool byDefault);
TSettingBinding BindRealTimeTick(std::string_view section, std::string_view key, TFormModel& form,
                                 bool byDefault);
// A field's text, held in the file as Shift_JIS bytes; `loaded` runs once the text is in.
TSettingBinding BindText(std::string_view section, std::string_view key, TFormModel& form,
                         TFormText field, std::string_view byDefault, std::function<void()> loaded);
// The encryption list's item, -1 for none; an index outside the list selects nothing.
TSettingBinding BindEncryptionItem(std::string_view section, std::string_view key, TFormModel& form,
                                   int byDefault);

void LoadSettingBindings(std::span<const TSettingBinding> bindings,
                         const TSettingsDocument& document);
void SaveSettingBindings(std::span<const TSettingBinding> bindings, TSettingsDocument& document);

}  // namespace ww
