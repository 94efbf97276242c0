// Entry point of the GUI tests: one QApplication on the offscreen platform, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  // Tests must never touch the user's own settings file or need a display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  std::string config = "/tmp/sparvik-gui-test-XXXXXX";
  if (mkdtemp(config.data()) != nullptr) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Sparvik");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
