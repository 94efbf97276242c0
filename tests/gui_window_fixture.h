// What the main window's tests share: recording doubles for the modal seam and the help engine,
// and a fixture that builds a fresh window on a settings file of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/HintSwitch.h"
#include "app/Reflmain.h"
#include "rfmath/Rfmath.h"
#include "settings/Settings.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace sparvik::window_test {

// Answers every modal thing at once and remembers what was asked.
class RecordingModal : public ModalSeam {
 public:
  int execDialog(QDialog& dialog) override {
    dialogs.push_back(&dialog);
    return onDialog ? onDialog(dialog) : int{QDialog::Rejected};
  }
  void errorReport(QWidget*, const QString& text) override { errors.push_back(text); }
  bool confirm(QWidget*, const QString& text) override {
    confirms.push_back(text);
    return confirmAnswer;
  }
  bool printDialog(QWidget*, QPrinter&) override {
    ++printDialogs;
    return false;
  }
  bool printerSetupDialog(QWidget*, QPrinter&) override {
    ++printerSetupDialogs;
    return false;
  }
  std::optional<FontChoice> fontDialog(QWidget*, const FontChoice&) override {
    ++fontDialogs;
    return std::nullopt;
  }

  std::function<int(QDialog&)> onDialog;
  bool confirmAnswer = false;
  std::vector<QDialog*> dialogs;
  std::vector<QString> errors;
  std::vector<QString> confirms;
  int printDialogs = 0;
  int printerSetupDialogs = 0;
  int fontDialogs = 0;
};

struct HelpCall {
  std::string file;
  std::uint16_t command;
  std::int32_t data;
  bool operator==(const HelpCall&) const = default;
};

inline void PrintTo(const HelpCall& call, std::ostream* out) {
  *out << "(" << call.file << ", " << call.command << ", " << call.data << ")";
}

class RecordingHelp : public HelpEngine {
 public:
  void run(const std::string& helpFile, std::uint16_t command, std::int32_t data) override {
    calls.push_back({helpFile, command, data});
  }
  std::vector<HelpCall> calls;
};

// Points the settings file somewhere else for as long as it lives.
class ConfigHomeOverride {
 public:
  explicit ConfigHomeOverride(const std::filesystem::path& home) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old != nullptr) saved_ = old;
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  }
  ~ConfigHomeOverride() {
    if (saved_)
      setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  ConfigHomeOverride(const ConfigHomeOverride&) = delete;
  ConfigHomeOverride& operator=(const ConfigHomeOverride&) = delete;

 private:
  std::optional<std::string> saved_;
};

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A directory that can never be made: its parent is a plain file.
// One per process: CTest runs the tests side by side.
inline std::filesystem::path makeBlocker() {
  return std::filesystem::temp_directory_path() /
         ("sparvik-window-test-blocker-" + std::to_string(getpid()));
}

inline std::filesystem::path unwritableConfigHome() {
  const auto blocker = makeBlocker();
  std::filesystem::remove_all(blocker);
  std::ofstream(blocker) << "not a directory\n";
  return blocker / "config";
}

// Every character as wide as the next, so blank-padded numbers and the table's columns line up.
inline bool evenlySpaced(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QLatin1Char('0'));
  for (QChar c : QStringLiteral(" .-iWmE9"))
    if (metrics.horizontalAdvance(c) != width) return false;
  return true;
}

// A way of turning the window's notebook to a page, named for the failure message.
struct PageTurn {
  const char* how;
  std::function<void(int)> turn;  // to the page given
};

// The two turns a mouse user makes: a click on the page's tab, and the page's Tools menu command.
inline std::vector<PageTurn> mouseTurns(TReflect& reflect) {
  QTabBar* tabs = reflect.TabbedNotebook1->tabBar();
  return {{"a click on the tab",
           [tabs](int page) {
             QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
           }},
          {"the menu command", [&reflect](int page) {
             const char* items[] = {"Reflectometer1", "MismatchErrorLimits1", "LogLinear1",
                                    "Constants1"};
             reflect.findChild<QAction*>(QLatin1String(items[page]))->trigger();
           }}};
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(SettingsFilePath());
    // The settings outlive a window; every test starts from the values before the file is read.
    DecimalPlaces = 3;
    HelpHints = true;
    setModalSeam(&modal);
    setHelpEngine(&help);
  }

  void TearDown() override {
    window.reset();
    setModalSeam(nullptr);
    setHelpEngine(nullptr);
    setHintsEnabled(true);
    setHelpFileName("");
    DecimalPlaces = 3;
    HelpHints = true;
    rfmath::MathError = false;
    std::filesystem::remove(SettingsFilePath());
    std::filesystem::remove_all(makeBlocker());
  }

  TReflect& open() {
    window = std::make_unique<TReflect>();
    return *window;
  }

  // Shown and active, for what needs the keyboard focus.
  TReflect& openShown() {
    open();
    window->show();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return *window;
  }

  // Looks a control up on any page.
  template <class Widget>
  Widget* find(const char* name) const {
    auto* widget = window->findChild<Widget*>(QLatin1String(name));
    if (widget == nullptr) ADD_FAILURE() << "no control named " << name;
    return widget;
  }

  QLineEdit* findEdit(const char* name) const { return find<QLineEdit>(name); }
  QComboBox* findCombo(const char* name) const { return find<QComboBox>(name); }

  // What a label or a result panel shows.
  std::string text(const char* name) const {
    auto* control = find<QWidget>(name);
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
    if (auto* panel = qobject_cast<QLineEdit*>(control)) return panel->text().toStdString();
    return "<missing>";
  }

  std::string hint(const char* name) const {
    auto* widget = find<QWidget>(name);
    return widget == nullptr ? std::string("<missing>") : widget->toolTip().toStdString();
  }

  // Replaces an edit's text the way a user does: select all, then type.
  void typeInto(const char* name, const QString& text) {
    QLineEdit* edit = findEdit(name);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    if (text.isEmpty())
      QTest::keyClick(edit, Qt::Key_Backspace);
    else
      QTest::keyClicks(edit, text);
  }

  // Picks an item as a user does: the list moves and says it was chosen.
  void choose(const char* name, int index) {
    QComboBox* combo = findCombo(name);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
  }

  RecordingModal modal;
  RecordingHelp help;
  std::unique_ptr<TReflect> window;
};

}  // namespace sparvik::window_test
