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
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "entry/sjis.h"
#include "state_boxes.h"
#include "ui/form_main.h"

// Lets GoogleTest print Qt strings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace ww {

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

// The folded password as the password field shows it: its letters without the blanks between
// the groups, in Shift_JIS.
inline std::string ShownPassword(const QLineEdit& field) {
  std::string letters = Utf8ToSjis(field.text().toStdString());
  constexpr std::string_view Blank = "\x81\x40";  // the full-width blank between groups
  for (auto at = letters.find(Blank); at != std::string::npos; at = letters.find(Blank, at)) {
    letters.erase(at, Blank.size());
  }
  return letters;
}

// A shown, active, created window whose random choice draws from `random` (always 0 unless a
// test opens its own).
class FormFixture : public testing::Test {
 protected:
  void SetUp() override { Open(); }

  void Open(int randomValue = 0) { Open(FixedRandom(randomValue)); }
  void Open(TRandom15 random) {
    form_ = std::make_unique<TForm_Main>(std::move(random));
    fabrications_ = std::make_unique<QSignalSpy>(form_.get(), &TForm_Main::PasswordFabricated);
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
  QCheckBox& BoxOf(TFlag flag) { return Box(StateBoxOf(flag).Name); }
  QLineEdit& PasswordField() { return Get<QLineEdit>("Edit_Password"); }
  QLineEdit& BulletField() { return Get<QLineEdit>("Edit_Bullet"); }
  QLineEdit& CheckSumField() { return Get<QLineEdit>("Edit_CheckSum"); }
  QComboBox& Encryption() { return Get<QComboBox>("ComboBox_Encryption"); }
  QComboBox& Warnings() { return Get<QComboBox>("ComboBox_Warning"); }
  std::string Password() { return ShownPassword(PasswordField()); }
  // The fabrications since the window was opened, the one of its creation included.
  int Fabrications() { return static_cast<int>(fabrications_->count()); }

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
    for (const TStateBoxRow& row : StateBoxes) {
      Box(row.Name).setChecked(IsTicked(ticked, row.Flag));
    }
  }
  static bool IsTicked(const std::vector<TFlag>& ticked, TFlag flag) {
    return std::find(ticked.begin(), ticked.end(), flag) != ticked.end();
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
  std::unique_ptr<QSignalSpy> fabrications_;
};

}  // namespace ww
