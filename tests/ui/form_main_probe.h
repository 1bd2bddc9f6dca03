#pragma once

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/form_main.h"

// Lets GoogleTest print Qt strings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace ww {

// Reaches the fields of the window that tests look at or set; controls are found by name.
struct TForm_MainProbe {
  static const std::string& Password(const TForm_Main& form) { return form.FPassword; }
  static void SetPassword(TForm_Main& form, std::string sjis) { form.FPassword = std::move(sjis); }
  static bool HasError(const TForm_Main& form) { return form.FHasError; }
  static bool Updating(const TForm_Main& form) { return form.FUpdating; }
  static std::uint64_t Fabrications(const TForm_Main& form) { return form.FFabrications; }
  static void UseRandom(TForm_Main& form, TRandom15 random) { form.FRandom = std::move(random); }
  static void NormalizeBulletField(TForm_Main& form) { form.NormalizeBulletField(); }
};

inline QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <typename T>
T& Control(const QWidget& form, const char* name) {
  T* control = form.findChild<T*>(name);
  if (control == nullptr) {
    ADD_FAILURE() << "no control " << name;
    throw std::runtime_error(name);
  }
  return *control;
}

// Types text as a keyboard does, one key press per character (QTest::keyClicks would turn
// kana into Latin-1).
inline void TypeText(QWidget& control, const QString& text) {
  for (const char32_t c : text.toUcs4()) {
    const QString character = QString::fromUcs4(&c, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(&control, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(&control, &release);
  }
}

// A fixed stand-in for the random generator: always draws `value`.
inline TRandom15 FixedRandom(int value) {
  return [value] { return value; };
}

// A shown, active, created window whose random choice always draws `randomValue`.
class FormFixture : public testing::Test {
 protected:
  void SetUp() override { Open(); }

  void Open(int randomValue = 0) {
    form_ = std::make_unique<TForm_Main>();
    TForm_MainProbe::UseRandom(*form_, FixedRandom(randomValue));
    form_->FormCreate();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  TForm_Main& form() { return *form_; }
  template <typename T>
  T& Get(const char* name) {
    return Control<T>(*form_, name);
  }
  QCheckBox& Box(const char* name) { return Get<QCheckBox>(name); }
  QLineEdit& PasswordField() { return Get<QLineEdit>("Edit_Password"); }
  QLineEdit& BulletField() { return Get<QLineEdit>("Edit_Bullet"); }
  QLineEdit& CheckSumField() { return Get<QLineEdit>("Edit_CheckSum"); }
  QComboBox& Encryption() { return Get<QComboBox>("ComboBox_Encryption"); }
  QComboBox& Warnings() { return Get<QComboBox>("ComboBox_Warning"); }
  const std::string& Password() { return TForm_MainProbe::Password(*form_); }
  std::uint64_t Fabrications() { return TForm_MainProbe::Fabrications(*form_); }

  void Click(const char* name) { QTest::mouseClick(&Get<QWidget>(name), Qt::LeftButton); }
  void ClickAnalysis() { Click("Button_Analysis"); }
  void ClickFabrication() { Click("Button_Fabrication"); }

  // Focus moves into a field as the Tab key or a click would move it.
  void Enter(QWidget& control) {
    control.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(control.hasFocus());
  }
  // Leaves whatever field has the focus by moving it to "終了".
  void Leave() { Get<QWidget>("Button_Exit").setFocus(Qt::TabFocusReason); }

  // Types into the password field (replacing its text) and leaves it.
  void TypePassword(const QString& text) {
    Enter(PasswordField());
    PasswordField().selectAll();
    QTest::keyClick(&PasswordField(), Qt::Key_Delete);
    TypeText(PasswordField(), text);
    Leave();
  }

  void SetStateBoxes(const std::vector<TFlag>& ticked) {
    for (const auto& binding : TForm_Main::StateBindings) {
      form_->CheckBoxOf(binding).setChecked(std::find(ticked.begin(), ticked.end(), binding.Flag) !=
                                            ticked.end());
    }
  }

  QStringList WarningLines() {
    QStringList lines;
    for (int i = 0; i < Warnings().count(); ++i) {
      lines << Warnings().itemText(i);
    }
    return lines;
  }

 private:
  std::unique_ptr<TForm_Main> form_;
};

}  // namespace ww
