// The printer text file's file descriptors over many prints, the failing ones too: each one it
// opens is closed once, and never one it does not hold. A second close of a number already given
// back would, once any thread has opened something meanwhile, close that thread's file instead.
// This program watches every close(2) of its own, so it is a test program of its own.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "failing_new.h"
#include "printing/PrinterTextFile.h"
#include "printing/SharedPrinter.h"

namespace {
// Closes asked for of a number that was not open.
std::atomic<int> closesOfNothing{0};
}  // namespace

// Every close of the program comes here first; the system does the closing.
extern "C" int close(int fd) {
  const long result = ::syscall(SYS_close, fd);
  if (result != 0 && errno == EBADF) closesOfNothing.fetch_add(1);
  return static_cast<int>(result);
}

namespace sparvik {
namespace {

int openDescriptors() {
  int count = 0;
  DIR* listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return -1;
  while (const dirent* entry = ::readdir(listing))
    if (entry->d_name[0] != '.') ++count;
  ::closedir(listing);
  return count - 1;  // the listing's own
}

// Prints a few lines to the printer; the failure's message, or empty when it worked. `meanwhile`
// runs after the document is open, before it is finished.
template <class Meanwhile>
std::string printWith(QPrinter& printer, Meanwhile meanwhile) {
  try {
    PrinterTextFile file(printer, printerFont());
    file.open();
    file.writeLine("Return Loss Calculator");
    meanwhile();
    file.close();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

class PrinterDescriptors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    printer_.setOutputFormat(QPrinter::PdfFormat);
    target_ = dir_.filePath(QStringLiteral("report.pdf"));
  }

  // A print whose finished file cannot take the chosen name: a folder with something in it
  // took that name while the document was being drawn, so the last step, the rename, fails.
  std::string printOntoAFolder() {
    printer_.setOutputFileName(target_);
    return printWith(printer_, [this] {
      QDir().mkpath(target_);
      QFile(target_ + QStringLiteral("/kept")).open(QIODevice::WriteOnly);
    });
  }

  void clearTarget() {
    QFile::remove(target_);
    QDir(target_).removeRecursively();
  }

  QTemporaryDir dir_;
  QPrinter printer_;
  QString target_;
};

TEST_F(PrinterDescriptors, FailedLastStepClosesTheMemoryFileOnceAndLeavesNothingOpen) {
  const int before = openDescriptors();
  closesOfNothing = 0;
  // What it reports and leaves in the folder is test_gui_print's; here only its descriptors.
  EXPECT_NE(printOntoAFolder(), "");
  EXPECT_EQ(closesOfNothing.load(), 0);
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(PrinterDescriptors, NoMemoryForTheLastStepLeavesNoFileOpenAndNothingInTheFolder) {
  // A name of a length no other string of the print has: the first string made of it once the
  // document is drawn, the name its error would give, cannot be made.
  const QString folder = dir_.path() + QLatin1Char('/');
  const QString target =
      folder + QString(249 - folder.size() - 4, QLatin1Char('r')) + QStringLiteral(".pdf");
  ASSERT_EQ(target.size(), 249);
  printer_.setOutputFileName(target);
  const int before = openDescriptors();
  closesOfNothing = 0;
  bool outOfMemory = false;
  {
    PrinterTextFile file(printer_, printerFont());
    file.open();
    file.writeLine("Return Loss Calculator");
    // An allocation of 250 bytes, an odd size, is a string's: the path of the finished file.
    failing_new::rule = [](std::size_t size) { return size == 250; };
    try {
      file.close();
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
    failing_new::rule = nullptr;
  }
  EXPECT_TRUE(outOfMemory);
  EXPECT_EQ(openDescriptors(), before);
  EXPECT_EQ(closesOfNothing.load(), 0);
  EXPECT_EQ(QDir(dir_.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                .join(QStringLiteral(", "))
                .toStdString(),
            "");
  // The next print dialog offers the name the user chose, not the memory file's.
  EXPECT_EQ(printer_.outputFileName().toStdString(), target.toStdString());
}

TEST_F(PrinterDescriptors, ManyPrintsGoodAndFailedHoldNoMoreDescriptorsThanOne) {
  const auto round = [this] {
    printer_.setOutputFileName(target_);
    EXPECT_EQ(printWith(printer_, [] {}), "");
    clearTarget();
    EXPECT_NE(printOntoAFolder(), "");
    clearTarget();
  };
  round();
  const int afterOne = openDescriptors();
  for (int i = 0; i < 20; ++i) round();
  EXPECT_EQ(openDescriptors(), afterOne);
}

}  // namespace
}  // namespace sparvik
