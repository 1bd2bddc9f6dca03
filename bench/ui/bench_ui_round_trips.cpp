// Round trips through the window as the user makes them, offscreen: a state box ticked with
// "リアルタイム捏造" on until the new password is in the field, and an analysis of a typed
// password until the boxes, the checksum and the warnings show its state.
#include <array>
#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "ui/form_main.h"

namespace {

template <typename T>
T& Control(const QWidget& form, const char* name) {
  return *form.findChild<T*>(name);
}

void BM_RealTimeFabrication(benchmark::State& state) {
  ww::TForm_Main form;
  form.FormCreate();
  form.show();
  Control<QCheckBox>(form, "CheckBox_RT_Fabrication").setChecked(true);
  auto& box = Control<QCheckBox>(form, "CheckBox_PartyGoemon");
  auto& password = Control<QLineEdit>(form, "Edit_Password");
  QString last = password.text();
  for (auto _ : state) {
    box.click();
    const QString shown = password.text();
    if (shown == last) {
      state.SkipWithError("the password did not change");
      break;
    }
    last = shown;
    benchmark::DoNotOptimize(shown.data());
  }
}
BENCHMARK(BM_RealTimeFabrication)->Unit(benchmark::kMicrosecond);

// Two different fabricated passwords, typed in turn into the password field and analysed.
void BM_Analysis(benchmark::State& state) {
  ww::TForm_Main form;
  form.FormCreate();
  form.show();
  form.activateWindow();
  // Focus moves, and with them the field's exit, need the active window.
  while (!form.isActiveWindow()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  auto& password = Control<QLineEdit>(form, "Edit_Password");
  auto& analysis = Control<QPushButton>(form, "Button_Analysis");
  auto& fabrication = Control<QPushButton>(form, "Button_Fabrication");
  auto& boxes = Control<QCheckBox>(form, "CheckBox_PartyGoemon");
  auto& checkSum = Control<QLineEdit>(form, "Edit_CheckSum");

  std::array<QString, 2> passwords;
  for (QString& text : passwords) {
    fabrication.click();
    text = password.text();
    boxes.toggle();
  }
  std::size_t turn = 0;
  for (auto _ : state) {
    password.setFocus(Qt::MouseFocusReason);
    password.setText(passwords[turn]);
    analysis.setFocus(Qt::MouseFocusReason);  // leaving the field folds the text
    analysis.click();
    benchmark::DoNotOptimize(checkSum.text().data());
    turn ^= 1;
  }
  if (boxes.isChecked() != (turn == 0)) {
    state.SkipWithError("the analysis did not decode the password");
  }
}
BENCHMARK(BM_Analysis)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
