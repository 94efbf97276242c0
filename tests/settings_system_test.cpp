// Saving the settings when the system answers otherwise than a plain desktop does: a kernel, a
// container's filter or a file system that cannot rename without replacing, another program
// holding the locks for good, or memory running out halfway. This program defines renameat2,
// the monotonic clock, nanosleep and operator new itself, so it runs apart from the other
// settings tests.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <new>

#include "failing_new.h"
#include "settings_fixture.h"

namespace {

// The answer renameat2 gives to a call with flags; 0 for the system's own.
std::atomic<int> renameFlagsRefusal{0};
// While on, time stands still but for the sleeps, which pass at once and add to it.
std::atomic<bool> fakeTime{false};
std::atomic<long long> sleptNanoseconds{0};
// The allocation, counted from 1 while counting, that fails; 0 for none.
std::atomic<long> failingAllocation{0};
std::atomic<long> allocations{0};

}  // namespace

extern "C" int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath,
                         unsigned int flags) {
  if (flags != 0 && renameFlagsRefusal != 0) {
    errno = renameFlagsRefusal;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_renameat2, oldDir, oldPath, newDir, newPath, flags));
}

extern "C" int clock_gettime(clockid_t clock, struct timespec* now) {
  using Real = int (*)(clockid_t, struct timespec*);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "clock_gettime"));
  const int result = real(clock, now);
  if (result == 0 && fakeTime && clock == CLOCK_MONOTONIC) {
    // Frozen at one instant, plus what was slept since.
    static struct timespec frozen = *now;
    const long long at = frozen.tv_nsec + sleptNanoseconds;
    now->tv_sec = frozen.tv_sec + static_cast<time_t>(at / 1000000000);
    now->tv_nsec = static_cast<long>(at % 1000000000);
  }
  return result;
}

extern "C" int nanosleep(const struct timespec* wanted, struct timespec* left) {
  if (fakeTime) {
    sleptNanoseconds += wanted->tv_sec * 1000000000LL + wanted->tv_nsec;
    return 0;
  }
  return static_cast<int>(::syscall(SYS_nanosleep, wanted, left));
}

namespace {

using settings_test::SettingsFile;
namespace fs = std::filesystem;

constexpr const char* kBothKeys = "[Options]\nDecimalPlaces=3\nHelpHints=1\n";

struct RefusalRow {
  const char* name;
  int error;
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }

class RenameCannotPromise : public SettingsFile, public ::testing::WithParamInterface<RefusalRow> {
 protected:
  void TearDown() override {
    renameFlagsRefusal = 0;
    SettingsFile::TearDown();
  }
};

// Where the system cannot rename without replacing, however it says so, the very first save
// works as a plain save does.
TEST_P(RenameCannotPromise, TheFirstSaveStillMakesTheFile) {
  renameFlagsRefusal = GetParam().error;
  EXPECT_EQ(saveError(), "");
  EXPECT_EQ(get(file()), kBothKeys);
  EXPECT_EQ(entries(config_), std::set<std::string>{"Sparvik.INI"});
}

INSTANTIATE_TEST_SUITE_P(Answers, RenameCannotPromise,
                         ::testing::Values(RefusalRow{"InvalidArgument", EINVAL},
                                           RefusalRow{"NoSuchCall", ENOSYS},
                                           RefusalRow{"NotSupported", EOPNOTSUPP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program holds the folder's and the file's locks and never lets go: the whole save,
// both keys, waits two seconds at most, then goes on and is done.
TEST_F(SettingsFile, AStuckHolderOfBothLocksHoldsUpTheWholeSaveTwoSecondsAtMost) {
  put(file(), kBothKeys);
  const int folder = ::open(config_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int held = ::open(file().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  sparvik::DecimalPlaces = 5;
  sparvik::HelpHints = false;
  sleptNanoseconds = 0;
  fakeTime = true;
  const std::string error = saveError();
  fakeTime = false;
  ::close(held);
  ::close(folder);
  EXPECT_EQ(error, "");
  EXPECT_LE(sleptNanoseconds.load(), 2'000'000'000LL);
  EXPECT_GE(sleptNanoseconds.load(), 1'900'000'000LL);  // it did wait for the holder
  EXPECT_EQ(get(file()), "[Options]\nDecimalPlaces=5\nHelpHints=0\n");
}

int openDescriptors() {
  int count = 0;
  if (DIR* listing = ::opendir("/proc/self/fd")) {
    while (::readdir(listing) != nullptr) ++count;
    ::closedir(listing);
  }
  return count;
}

// Memory running out at any one allocation of a save: the save works or says "Unable to write
// to", and either way no descriptor stays open and nothing but the file is left in its folder
// (a temp file a dead run left, there to be tidied, is gone or still there).
TEST_F(SettingsFile, RunningOutOfMemoryAnywhereInASaveLeavesNothingOpen) {
  const std::string original = "[Options]\nDecimalPlaces=3\nHelpHints=1\n";
  put(file(), original);
  // A dead run's temp file, so the save tidies the folder first.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string litter = ".Sparvik.INI.tmp-" + std::to_string(gone) + "-0-1";
  sparvik::DecimalPlaces = 9;
  const std::string unable = "Unable to write to " + file().string();
  const int before = openDescriptors();
  bool done = false;
  for (long failing = 1; !done && failing < 5000; ++failing) {
    put(config_ / litter, "");
    allocations = 0;
    failingAllocation = failing;
    failing_new::rule = [](std::size_t) { return ++allocations == failingAllocation; };
    std::string error;
    try {
      sparvik::SaveSettings();
    } catch (const std::bad_alloc&) {
      error = "out of memory";  // before the file is reached: the error report says so
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    failing_new::rule = nullptr;
    failingAllocation = 0;
    done = allocations < failing;  // no allocation failed: the save ran whole
    EXPECT_TRUE(error.empty() || error == unable || error == "out of memory")
        << "allocation " << failing << ": " << error;
    EXPECT_EQ(openDescriptors(), before) << "allocation " << failing;
    std::set<std::string> left = entries(config_);
    left.erase(litter);
    EXPECT_EQ(left, std::set<std::string>{"Sparvik.INI"}) << "allocation " << failing;
    const std::string text = get(file());
    EXPECT_TRUE(text == original || text == "[Options]\nDecimalPlaces=9\nHelpHints=1\n")
        << "allocation " << failing << ": " << text;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_TRUE(done);
}

}  // namespace
