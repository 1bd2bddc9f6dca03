#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "form/form_model.h"
#include "recording_view.h"

namespace ww::test {

// A created form whose random encryption choice always draws 0, on a view that records.
class FormFixture : public testing::Test {
 protected:
  FormFixture() { view.Watch(form); }

  // The creation handler with these values restored; the first fabrication follows.
  void Create(const std::function<void()>& restore = [] {}) { form.FormCreate(restore); }

  void SetBoxes(const std::vector<TFlag>& ticked) {
    for (const TFlagInfo& flag : FlagTable) {
      form.SetTicked(flag.Flag, IsIn(ticked, flag.Flag));
    }
  }
  static bool IsIn(const std::vector<TFlag>& flags, TFlag flag) {
    for (const TFlag f : flags) {
      if (f == flag) {
        return true;
      }
    }
    return false;
  }

  // Types into the password field as a user does: enters it, edits its text and leaves it.
  void TypePassword(const std::string& text) {
    form.FieldEnter(TFormField::Password);
    form.SetText(TFormText::Password, text);
    form.FieldExit(TFormField::Password);
  }
  void TypeBullet(const std::string& text) {
    form.FieldEnter(TFormField::Bullet);
    form.SetText(TFormText::Bullet, text);
    form.FieldExit(TFormField::Bullet);
  }

  const std::string& Shown(TFormText field) const { return form.Text(field); }

  TRecordingView view;
  TFormModel form{view, [] { return 0; }};
};

}  // namespace ww::test
