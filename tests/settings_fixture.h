// The settings tests' fixture: a scratch XDG_CONFIG_HOME and HOME per test, and small file
// helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "scratch_files.h"
#include "settings/Settings.h"

namespace settings_test {

namespace fs = std::filesystem;

class EnvVar {
 public:
  explicit EnvVar(const char* name) : name_(name) {
    const char* v = std::getenv(name);
    if (v != nullptr) saved_ = v;
  }
  ~EnvVar() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Each test gets its own XDG_CONFIG_HOME (not created yet) and its own HOME.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = root_ / "config";
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    ::setenv("HOME", (root_ / "home").c_str(), 1);
  }
  void TearDown() override {
    sparvik::DecimalPlaces = savedPlaces_;
    sparvik::HelpHints = savedHints_;
  }

  fs::path file() const { return config_ / "Sparvik.INI"; }

  static void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(test_files::writeFile(path, bytes));
  }
  static std::string get(const fs::path& path) { return test_files::readFile(path); }
  static std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }

  // Saves and returns the error text, "" when the save worked.
  static std::string saveError() {
    try {
      sparvik::SaveSettings();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }

  test_files::ScratchDir scratch_{"sparvik-settings"};
  fs::path root_ = scratch_.path();
  fs::path config_;

 private:
  EnvVar xdg_{"XDG_CONFIG_HOME"};
  EnvVar home_{"HOME"};
  std::int16_t savedPlaces_ = sparvik::DecimalPlaces;
  bool savedHints_ = sparvik::HelpHints;
};

}  // namespace settings_test
