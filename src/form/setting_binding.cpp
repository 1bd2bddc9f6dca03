/*
 * Makes the rows that tie one settings key to one value, and walks them to load or save. A row
 * holds two closures: Load reads the document and sets the form, Save asks the form for its value
 * at that moment and writes it. The closures capture the section and key as views and the form by
 * reference, so the characters behind the views and the form itself must outlive the rows.
 */
#include "form/setting_binding.h"

#include <string>

#include "entry/sjis.h"
#include "form/form_model.h"
#include "services/settings_document.h"

namespace ww {

// The number is captured when the row is made, so Save writes it whatever the document held
// before.
TSettingBinding BindWrittenOnly(std::string_view section, std::string_view key,
                                std::int32_t written) {
  return {section, key,
          [=](const TSettingsDocument& document) { document.ReadInteger(section, key, 0); },
          [=](TSettingsDocument& document) { document.WriteInteger(section, key, written); }};
}

TSettingBinding BindTick(std::string_view section, std::string_view key, TFormModel& form,
                         TFlag flag, bool byDefault) {
  return {section, key,
          [=, &form](const TSettingsDocument& document) {
            form.SetTicked(flag, document.ReadBool(section, key, byDefault));
          },
          [=, &form](TSettingsDocument& document) {
            document.WriteBool(section, key, form.Ticked(flag));
          }};
}

TSettingBinding BindRealTimeTick(std::string_view section, std::string_view key, TFormModel& form,
                                 bool byDefault) {
  return {section, key,
          [=, &form](const TSettingsDocument& document) {
            form.SetRealTimeTicked(document.ReadBool(section, key, byDefault));
          },
          [=, &form](TSettingsDocument& document) {
            document.WriteBool(section, key, form.RealTimeTicked());
          }};
}

TSettingBinding BindText(std::string_view section, std::string_view key, TFormModel& form,
                         TFormText field, std::string_view byDefault,
                         std::function<void()> loaded) {
  return {section, key,
          [=, &form, byDefault = std::string(byDefault),
           loaded = std::move(loaded)](const TSettingsDocument& document) {
            // The default goes through the same conversion as a stored text, so it must be
            // Shift_JIS too.
            form.SetText(field, SjisToUtf8(document.ReadString(section, key, byDefault)));
            // The call is unconditional: an empty std::function would throw here, so a caller with
            // nothing to do must still pass a callable.
            loaded();
          },
          [=, &form](TSettingsDocument& document) {
            document.WriteString(section, key, Utf8ToSjis(form.Text(field)));
          }};
}

TSettingBinding BindEncryptionItem(std::string_view section, std::string_view key, TFormModel& form,
                                   int byDefault) {
  return {section, key,
          [=, &form](const TSettingsDocument& document) {
            const int item = document.ReadInteger(section, key, byDefault);
            // The upper bound is inclusive: items 0 to EncryptionCount are kept, while
            // EncryptionCount + 1 or -5 becomes -1, the same value an empty selection has.
            form.SetEncryptionItem(item >= 0 && item <= EncryptionCount ? item : -1);
          },
          [=, &form](TSettingsDocument& document) {
            document.WriteInteger(section, key, form.EncryptionItem());
          }};
}

void LoadSettingBindings(std::span<const TSettingBinding> bindings,
                         const TSettingsDocument& document) {
  // A row's Load has finished, with its effects on the form, before the next one starts, so the
  // caller's order counts.
  for (const TSettingBinding& binding : bindings) {
    binding.Load(document);
  }
}

void SaveSettingBindings(std::span<const TSettingBinding> bindings, TSettingsDocument& document) {
  for (const TSettingBinding& binding : bindings) {
    binding.Save(document);
  }
}

}  // namespace ww
