#include <cstdlib>
#include <fstream>
#include <string>

#include <QApplication>
#include <gtest/gtest.h>

#include "services/executable_path.h"
#include "support/temp_folder.h"
#include "ui/window_look.h"

namespace {

// The window reads its settings file, and reports write their log, beside the executable: put
// "the executable" in a private folder whose settings file gives every test the same start —
// real-time fabrication off, no box ticked, no encryption item selected.
void PlaceExecutableInPrivateFolder() {
  static const ww::test::TTempFolder folder("wwui");
  ww::OverrideExecutablePath(folder / "wwanalyzer");
  std::ofstream(folder / "wwanalyzer.ini", std::ios::binary)
      << "[OPTION]\r\nRT_FABRICATION=0\r\n"
         "[ANALYSIS]\r\nPARTY_KONAMIMAN=0\r\nPARTY_KONAMILADY=0\r\nENCRYPTION=-1\r\n";
}

}  // namespace

// Window tests need one application object for the whole run. They run offscreen unless a
// platform is chosen, also when CTest lists them, which it does without the tests' environment.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  PlaceExecutableInPrivateFolder();
  QApplication application(argc, argv);
  ww::ApplyWindowLook();  // as the program does, so the window is tested as users see it
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
