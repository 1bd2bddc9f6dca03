/*
 * Builds the rows that carry the form's state to and from the settings file. Each row keeps a
 * reference to the form, so the form must outlive the returned vector.
 */
#include "form/form_settings.h"

#include <string>
#include <string_view>

#include "form/form_model.h"
#include "rules/default_state.h"

namespace ww {

namespace {

constexpr std::string_view SectionOption = "OPTION";
constexpr std::string_view SectionAnalysis = "ANALYSIS";

}  // namespace

std::vector<TSettingBinding> FormSettingBindings(TFormModel& form) {
  const TPasswordData defaults = DefaultState();
  std::vector<TSettingBinding> rows = {
      BindRealTimeTick(SectionOption, "RT_FABRICATION", form, DefaultRealTimeFabrication),
  };
  for (const TFlagInfo& flag : FlagTable) {
    rows.push_back(BindTick(SectionAnalysis, flag.Key, form, flag.Flag, defaults[flag.Flag]));
  }
  // The default is a temporary string, which BindText copies into its row. The callback normalizes
  // whatever count the file held.
  rows.push_back(BindText(SectionAnalysis, "BULLET", form, TFormText::Bullet,
                          std::to_string(defaults.BULLET),
                          [&form] { form.NormalizeBulletField(); }));
  rows.push_back(BindEncryptionItem(SectionAnalysis, "ENCRYPTION", form, defaults.ENCRYPTION));
  return rows;
}

}  // namespace ww
