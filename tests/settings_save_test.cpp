// Saving obeys the file's owner: a file the user may not write stays as it is, a file that a
// rename would change (its folder read-only, a second hard link) is written in place, and a
// kill during a save never leaves half a file or litter that outlives the next save.
//
// Root ignores file modes, so the permission cases run as an ordinary user: when the tests run
// as root, each case runs in a forked child that has dropped to nobody (65534).
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "settings_fixture.h"

namespace {

using settings_test::SettingsFile;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// What a case found wrong; a forked child sends these back to the test.
struct Checks {
  std::vector<std::string> failed;
  void operator()(bool ok, const std::string& what) {
    if (!ok) failed.push_back(what);
  }
};

struct stat statOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) st.st_ino = 0;
  return st;
}

class SaveAsUser : public SettingsFile {
 protected:
  // Runs body as an ordinary user and reports what it found. Root: in a child that drops to
  // nobody, with root_ handed to nobody first; fixtures made before stay root's.
  void asOrdinaryUser(const std::function<void(Checks&)>& body) {
    if (::geteuid() != 0) {
      Checks checks;
      body(checks);
      for (const std::string& f : checks.failed) ADD_FAILURE() << f;
      return;
    }
    ASSERT_EQ(::chown(root_.c_str(), kNobody, kNobody), 0);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      std::string report;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
          ::geteuid() == 0) {
        report = "SKIP";
      } else {
        Checks checks;
        try {
          body(checks);
        } catch (const std::exception& e) {
          checks.failed.push_back(std::string("exception: ") + e.what());
        }
        // One line per finding: a finding's own line ends are shown escaped.
        for (std::string f : checks.failed) {
          for (std::size_t at; (at = f.find('\n')) != std::string::npos;) f.replace(at, 1, "\\n");
          report += f + '\n';
        }
      }
      (void)!::write(pipeFds[1], report.data(), report.size());
      ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
      report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged child died";
    if (report == "SKIP") {
      GTEST_SKIP() << "running as root and unable to drop to uid " << kNobody
                   << ": file permissions cannot be tested";
    }
    for (std::size_t at = 0, nl; (nl = report.find('\n', at)) != std::string::npos; at = nl + 1)
      ADD_FAILURE() << report.substr(at, nl - at);
  }

  const std::string kBefore = "; kept\n[Options]\nDecimalPlaces=1\nHelpHints=1\n[Other]\nx=1\n";
  const std::string kAfter = "; kept\n[Options]\nDecimalPlaces=-32768\nHelpHints=0\n[Other]\nx=1\n";

  void newValues() {
    sparvik::DecimalPlaces = -32768;
    sparvik::HelpHints = false;
  }
};

TEST_F(SaveAsUser, ReadOnlyFileIsAnErrorAndStaysUnchanged) {
  asOrdinaryUser([&](Checks& check) {
    put(file(), kBefore);
    ::chmod(file().c_str(), 0444);
    newValues();
    const std::string error = saveError();
    check(error == "Unable to write to " + file().string(), "error text: " + error);
    check(get(file()) == kBefore, "the read-only file changed");
    check((statOf(file()).st_mode & 07777) == 0444, "the mode changed");
    check(entries(config_) == std::set<std::string>{"Sparvik.INI"}, "a temp file was left");
  });
}

TEST_F(SaveAsUser, ReadOnlyFolderIsSavedInPlace) {
  asOrdinaryUser([&](Checks& check) {
    put(file(), kBefore);
    const ino_t inode = statOf(file()).st_ino;
    ::chmod(config_.c_str(), 0555);
    newValues();
    const std::string error = saveError();
    ::chmod(config_.c_str(), 0755);
    check(error.empty(), "save failed: " + error);
    check(get(file()) == kAfter, "content: " + get(file()));
    check(statOf(file()).st_ino == inode, "the file was replaced, not written in place");
  });
}

TEST_F(SaveAsUser, BothHardLinksSeeTheSave) {
  asOrdinaryUser([&](Checks& check) {
    put(file(), kBefore);
    const fs::path other = root_ / "other-name.ini";
    fs::create_hard_link(file(), other);
    newValues();
    const std::string error = saveError();
    check(error.empty(), "save failed: " + error);
    check(get(file()) == kAfter, "content: " + get(file()));
    check(get(other) == kAfter, "the other link kept: " + get(other));
    check(statOf(file()).st_nlink == 2 && statOf(file()).st_ino == statOf(other).st_ino,
          "the two names are no longer one file");
    check(entries(config_) == std::set<std::string>{"Sparvik.INI"}, "a temp file was left");
  });
}

TEST_F(SaveAsUser, SymbolicLinkUpdatesItsTargetAndStaysALink) {
  asOrdinaryUser([&](Checks& check) {
    const fs::path target = root_ / "dotfiles" / "sparvik.ini";
    put(target, kBefore);
    fs::create_directories(config_);
    fs::create_symlink(target, file());
    newValues();
    const std::string error = saveError();
    check(error.empty(), "save failed: " + error);
    check(fs::is_symlink(file()), "the link was replaced by a file");
    check(get(target) == kAfter, "target: " + get(target));
  });
}

// Another user's files in a folder of ours (so a rename would work), reached through a symlink:
// one we may not write is left exactly as it is; one we may write is written, and keeps its
// owner.
TEST_F(SaveAsUser, OtherUsersFileKeepsItsOwner) {
  const fs::path theirs = root_ / "theirs";
  put(theirs / "locked.ini", kBefore);
  put(theirs / "shared.ini", kBefore);
  ASSERT_EQ(::chmod((theirs / "locked.ini").c_str(), 0644), 0);
  ASSERT_EQ(::chmod((theirs / "shared.ini").c_str(), 0666), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
  }
  asOrdinaryUser([&](Checks& check) {
    if (!root) return;  // without root nobody else's file can be made here
    fs::create_directories(config_);
    fs::create_symlink(theirs / "locked.ini", file());
    newValues();
    std::string error = saveError();
    check(error == "Unable to write to " + file().string(), "locked: error text: " + error);
    check(get(theirs / "locked.ini") == kBefore, "locked: the file changed");
    const struct stat locked = statOf(theirs / "locked.ini");
    check(locked.st_uid == 0 && (locked.st_mode & 07777) == 0644, "locked: owner or mode changed");
    check(fs::is_symlink(file()), "locked: the link was replaced");

    fs::remove(file());
    fs::create_symlink(theirs / "shared.ini", file());
    error = saveError();
    check(error.empty(), "shared: save failed: " + error);
    check(get(theirs / "shared.ini") == kAfter, "shared: content: " + get(theirs / "shared.ini"));
    const struct stat shared = statOf(theirs / "shared.ini");
    check(shared.st_uid == 0 && (shared.st_mode & 07777) == 0666, "shared: owner or mode changed");
    check(entries(theirs) == std::set<std::string>{"locked.ini", "shared.ini"},
          "a temp file was left");
  });
  if (!root) GTEST_SKIP() << "needs root to make another user's file";
}

// ---- kills and litter -----------------------------------------------------------------------

bool isTemp(const std::string& name) { return name.rfind(".Sparvik.INI.tmp-", 0) == 0; }

TEST_F(SettingsFile, KillDuringASaveLoopLeavesOldOrNewAndTheNextSaveClearsTheLitter) {
  // The loop flips one key between two values of different lengths; the other key's write
  // keeps the content, so every moment's file is one of these two.
  const std::string a = "[Options]\nDecimalPlaces=3\nHelpHints=1\n";
  const std::string b = "[Options]\nDecimalPlaces=-32768\nHelpHints=1\n";
  put(file(), a);
  std::mt19937 rng(7);
  int sawTemps = 0;
  for (int round = 0; round < 60; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (std::int16_t v = 3;; v = v == 3 ? -32768 : 3) {
        sparvik::DecimalPlaces = v;
        try {
          sparvik::SaveSettings();
        } catch (...) {
          ::_exit(1);
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: a save failed";
    const std::string now = get(file());
    ASSERT_TRUE(now == a || now == b) << "round " << round << " left: " << now;
    for (const std::string& name : entries(config_)) sawTemps += isTemp(name) ? 1 : 0;
  }
  // Litter from the kills above (if any landed mid-save), and made by hand so there surely is
  // some: a temp of a process that is gone, one of a live process (a save going on right now,
  // kept), one of a live pid but hours old (pid reused; removed), and names that are not ours.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string deadTemp = ".Sparvik.INI.tmp-" + std::to_string(gone) + "-0-42";
  const std::string liveTemp = ".Sparvik.INI.tmp-1-3-7";
  const std::string oldTemp = ".Sparvik.INI.tmp-1-4-8";
  for (const char* keep : {".Sparvik.INI.tmp-abc", ".Other.INI.tmp-1234-0-1", "notes.txt"})
    put(config_ / keep, "x");
  for (const std::string& name : {deadTemp, liveTemp, oldTemp}) put(config_ / name, "x");
  const struct timespec hoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (config_ / oldTemp).c_str(), hoursAgo, 0), 0);

  ASSERT_EQ(saveError(), "");
  EXPECT_EQ(entries(config_),
            (std::set<std::string>{"Sparvik.INI", liveTemp, ".Sparvik.INI.tmp-abc",
                                   ".Other.INI.tmp-1234-0-1", "notes.txt"}))
      << sawTemps << " temp files were seen after kills";
}

}  // namespace
