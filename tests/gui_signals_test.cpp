// The program told to end by a signal: it ends between two events, by that signal, and a report
// being written when the signal comes is finished whole first.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <ostream>
#include <string>

#include "app/EndingSignals.h"
#include "printer_pdf_support.h"
#include "printing/PrinterTextFile.h"
#include "printing/SharedPrinter.h"

namespace sparvik {
namespace {

constexpr int kLines = 120;

struct SignalRow {
  const char* name;
  int number;
  int sent;  // times it is sent in the middle of the report
};

// In a child: the ending signals taken in, then one event that prints a report to the file and
// is sent the signal halfway. The child's wait status.
int printWhileSignalled(const QString& target, const SignalRow& row) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // As the program meets them from a terminal or a session, whatever the test runner left.
    ::signal(row.number, SIG_DFL);
    endBySignalsBetweenEvents();
    QTimer::singleShot(0, [&] {
      try {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        PrinterTextFile file(printer, printerFont());
        file.open();
        for (int i = 0; i < kLines; ++i) {
          if (i == kLines / 2)
            for (int n = 0; n < row.sent; ++n) ::kill(::getpid(), row.number);
          file.writeLine("line " + std::to_string(i));
        }
        file.close();
      } catch (...) {
        ::_exit(2);
      }
    });
    QCoreApplication::exec();
    ::_exit(3);  // the signal did not end it
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child ? status : -1;
}

void PrintTo(const SignalRow& row, std::ostream* os) { *os << row.name; }

class EndingSignals : public ::testing::TestWithParam<SignalRow> {};

TEST_P(EndingSignals, EndTheProgramOnceTheReportBeingWrittenIsWhole) {
  const SignalRow& row = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath(QStringLiteral("report.pdf"));
  const int status = printWhileSignalled(target, row);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), row.number);
  // The whole report under its name, and nothing half written beside it.
  EXPECT_EQ(pdf_test::entries(dir.path()), QStringList{QStringLiteral("report.pdf")});
  const QString text = pdf_test::run(PDFTOTEXT, {target, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("line %1").arg(kLines - 1))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignals,
                         ::testing::Values(SignalRow{"Term", SIGTERM, 1},
                                           SignalRow{"Interrupt", SIGINT, 1},
                                           SignalRow{"Hangup", SIGHUP, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class EndingSignalsTwice : public ::testing::TestWithParam<SignalRow> {};

TEST_P(EndingSignalsTwice, ASecondSignalEndsTheProgramAtOnceAndLeavesNoPartialFile) {
  // For a program whose event loop no longer runs: the second signal is not held back, and the
  // report it cuts short leaves nothing behind, neither under its name nor beside it.
  const SignalRow& row = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const int status = printWhileSignalled(dir.filePath(QStringLiteral("report.pdf")), row);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), row.number);
  EXPECT_EQ(pdf_test::entries(dir.path()).join(QStringLiteral(", ")).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalsTwice,
                         ::testing::Values(SignalRow{"Term", SIGTERM, 2},
                                           SignalRow{"Interrupt", SIGINT, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndingSignalsInADialog, EndTheProgramWhileAModalDialogWaits) {
  // A modal dialog runs an event loop of its own; the signal is taken there too, once the event
  // it came in has been handled.
  int handled[2] = {-1, -1};
  ASSERT_EQ(::pipe(handled), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(handled[0]);
    ::signal(SIGTERM, SIG_DFL);
    endBySignalsBetweenEvents();
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&handled] {
      ::kill(::getpid(), SIGTERM);
      const char done = 1;
      if (::write(handled[1], &done, 1) != 1) ::_exit(4);
    });
    QTimer::singleShot(5000, &dialog, &QDialog::reject);  // rather than wait for ever
    dialog.exec();
    ::_exit(3);  // the dialog closed first
  }
  ::close(handled[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  char done = 0;
  EXPECT_EQ(::read(handled[0], &done, 1), 1) << "the event was cut short";
  ::close(handled[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace sparvik
