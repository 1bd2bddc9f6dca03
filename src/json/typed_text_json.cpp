/*
 * Wraps the text rules of the password and bullet fields as small JSON records, one function for
 * each step of the typing.
 */
#include "json/typed_text_json.h"

#include <string>

#include "entry/password_field.h"
#include "json/password_text.h"
#include "rules/bullet_text.h"

namespace ww {

TJson FittedFieldToJson(std::string_view input) {
  const std::string_view kept = FitPasswordField(input);
  // The field refused something exactly when the kept text is shorter in bytes than the input.
  return TJsonObject(2).Add("text", kept).Add("cut", kept.size() < input.size()).Take();
}

TJson FoldedFieldToJson(std::string_view input) {
  // Folding gives Shift_JIS, which both members turn into UTF-8; password keeps every letter,
  // display stops after the 14th.
  const std::string folded = FoldPasswordInput(input);
  return TJsonObject(2)
      .Add("password", PasswordText(folded))
      .Add("display", DisplayText(folded))
      .Take();
}

TJson BulletNormalizationToJson(std::string_view text) {
  const TBulletNormalization normal = NormalizeBulletText(text);
  return TJsonObject(2).Add("text", normal.Text).Add("was_empty", normal.WasEmpty).Take();
}

}  // namespace ww
