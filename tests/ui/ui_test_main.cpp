#include <cstdlib>

#include <QApplication>
#include <gtest/gtest.h>

// Window tests need one application object for the whole run. They run offscreen unless a
// platform is chosen, also when CTest lists them, which it does without the tests' environment.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
