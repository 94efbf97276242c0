// The printer text file where printing fails for real: a full filesystem, a file that may not
// grow, paths that are no regular file, and a CUPS queue that refuses the job. Every failure is
// an exception (the error report shows it), and no damaged file is left under the chosen name.
#include <cups/cups.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Constants.h"
#include "printer_pdf_support.h"
#include "printing/PrinterTextFile.h"
#include "printing/SharedPrinter.h"
#include "printing/SystemPrintDialog.h"
#include "ui/Modal.h"

namespace sparvik {
namespace {

using pdf_test::entries;

// The constants section four times over: a document far bigger than the failing targets hold.
std::vector<std::string> longReport() {
  std::vector<std::string> lines;
  for (int copy = 0; copy < 4; ++copy)
    lines.insert(lines.end(), ConstantsList.begin(), ConstantsList.end());
  return lines;
}

// Prints the lines to the printer, running meanwhile after the first; the message of the
// failure, or empty when it worked.
std::string printLines(QPrinter& printer, const std::vector<std::string>& lines,
                       const std::function<void()>& meanwhile = {}) {
  try {
    PrinterTextFile file(printer, printerFont());
    file.open();
    for (const std::string& line : lines) {
      file.writeLine(line);
      if (meanwhile && &line == &lines.front()) meanwhile();
    }
    file.close();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

constexpr uid_t kNobody = 65534;

// Runs the work as an ordinary user, since root writes any file: itself when the test is one,
// else in a child dropped to nobody. What went wrong (empty when nothing did); nothing when no
// ordinary user can be had here.
std::optional<std::string> asOrdinaryUser(const std::function<std::string()>& work) {
  if (::geteuid() != 0) return work();
  const pid_t child = ::fork();
  if (child < 0) return std::string("no child could be started");
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(77);
    const std::string problem = work();
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    ::_exit(problem.empty() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return std::string("the child did not end normally");
  if (WEXITSTATUS(status) == 77) return std::nullopt;
  return std::string(WEXITSTATUS(status) == 0 ? "" : "the work as nobody went wrong (see above)");
}

class PrintFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    printer_.setOutputFormat(QPrinter::PdfFormat);
  }
  QTemporaryDir dir_;
  QPrinter printer_;
};

TEST_F(PrintFailureTest, FullFilesystemIsReportedAndLeavesNoFile) {
  const QString mount = dir_.filePath(QStringLiteral("tiny"));
  ASSERT_TRUE(QDir().mkpath(mount));
  if (const std::string why = pdf_test::mountTinyFilesystem(mount); !why.empty())
    GTEST_SKIP() << "no 8 KB filesystem to fill (" << why << "); the file size limit case covers"
                 << " a failing write without privileges";
  const QString target = mount + QStringLiteral("/report.pdf");
  printer_.setOutputFileName(target);
  const std::string failure = printLines(printer_, longReport());
  const QStringList left = entries(mount);
  pdf_test::unmountTinyFilesystem(mount);
  EXPECT_EQ(failure.rfind("Unable to write " + target.toStdString() + ": ", 0), 0U) << failure;
  // Nothing under the chosen name, and no temporary file left beside it.
  EXPECT_EQ(left, QStringList());
  EXPECT_EQ(printer_.outputFileName(), target);
  EXPECT_NE(printer_.printerState(), QPrinter::Active);
}

TEST_F(PrintFailureTest, FullFilesystemLeavesTheShownPrinterUsable) {
  // The engine never sees the failing disk, so the same printer prints whole again once there
  // is room: the failed write was ours, not its.
  const QString mount = dir_.filePath(QStringLiteral("tiny"));
  ASSERT_TRUE(QDir().mkpath(mount));
  if (const std::string why = pdf_test::mountTinyFilesystem(mount); !why.empty())
    GTEST_SKIP() << "no 8 KB filesystem to fill (" << why << ")";
  printer_.setOutputFileName(mount + QStringLiteral("/report.pdf"));
  const std::string failure = printLines(printer_, longReport());
  pdf_test::unmountTinyFilesystem(mount);
  EXPECT_NE(failure.find("No space left on device"), std::string::npos) << failure;
  const QString target = dir_.filePath(QStringLiteral("report.pdf"));
  printer_.setOutputFileName(target);
  EXPECT_EQ(printLines(printer_, longReport()), "");
  EXPECT_GT(pdf_test::pageCount(target), 0);
}

TEST_F(PrintFailureTest, FileThatMayNotGrowIsReportedAndTheOldOneStays) {
  // A failing write without privileges: no file of the process may grow past a limit. A report
  // printed before stays whole when the next one to the same name fails.
  const QString target = dir_.filePath(QStringLiteral("report.pdf"));
  printer_.setOutputFileName(target);
  ASSERT_EQ(printLines(printer_, {"the first report"}), "");
  ::chmod(QFile::encodeName(target).constData(), 0640);
  QFile before(target);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray first = before.readAll();
  before.close();
  ASSERT_LT(first.size(), 16384);
  std::string failure;
  {
    const pdf_test::FileSizeLimit limit(static_cast<rlim_t>(first.size()) + 512);
    failure = printLines(printer_, longReport());
  }
  EXPECT_EQ(failure.rfind("Unable to write " + target.toStdString() + ": ", 0), 0U) << failure;
  QFile after(target);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), first);
  EXPECT_EQ(entries(dir_.path()), QStringList{QStringLiteral("report.pdf")});

  // The limit reaches the engine's own writes too, which leaves Qt's PDF engine broken for that
  // printer; a new printer replaces the old report and keeps its permissions.
  QPrinter fresh;
  fresh.setOutputFormat(QPrinter::PdfFormat);
  fresh.setOutputFileName(target);
  ASSERT_EQ(printLines(fresh, longReport()), "");
  EXPECT_GT(QFileInfo(target).size(), first.size());
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640U);
  EXPECT_EQ(entries(dir_.path()), QStringList{QStringLiteral("report.pdf")});
}

TEST_F(PrintFailureTest, PathsThatAreNoRegularFileAreRefusedBeforeTheyAreOpened) {
  // A FIFO would block the engine's open until something reads it; a device or a folder would
  // be destroyed or refused by the final rename. None is touched.
  const QString fifo = dir_.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = dir_.filePath(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& path : {fifo, QStringLiteral("/dev/full"), folder}) {
    printer_.setOutputFileName(path);
    const std::string failure = printLines(printer_, {"nowhere"});
    EXPECT_EQ(failure,
              "Unable to start printing on " + path.toStdString() + ": it is not a regular file");
    EXPECT_EQ(printer_.outputFileName(), path);
  }
  struct stat status {};
  ASSERT_EQ(::stat("/dev/full", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(entries(dir_.path()), (QStringList{QStringLiteral("fifo"), QStringLiteral("folder")}));
}

TEST_F(PrintFailureTest, LinkToAFileIsFollowed) {
  const QString real = dir_.filePath(QStringLiteral("real.pdf"));
  const QString link = dir_.filePath(QStringLiteral("link.pdf"));
  ASSERT_TRUE(QFile(real).open(QIODevice::WriteOnly));
  ASSERT_TRUE(QFile::link(real, link));
  printer_.setOutputFileName(link);
  ASSERT_EQ(printLines(printer_, {"through the link"}), "");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(printer_.outputFileName().toStdString(), link.toStdString());
  EXPECT_GT(QFileInfo(real).size(), 0);
}

// Another program changes the folder while the report is drawn: what the print then says and
// leaves. The change comes after the document is open, before it is closed.
struct MeanwhileRow {
  const char* name;
  void (*change)(const QString& folder, const QString& target);
  const char* why;         // the end of the error, or nothing for a print that works
  QStringList leftInside;  // what the folder holds after (when it is still there)
};

const MeanwhileRow kMeanwhileRows[] = {
    {"FolderRemoved",
     [](const QString& folder, const QString&) { QDir(folder).removeRecursively(); },
     "No such file or directory",
     {}},
    {"TargetMadeAFolder",
     [](const QString&, const QString& target) { QDir().mkpath(target + QStringLiteral("/x")); },
     "Is a directory",
     {QStringLiteral("report.pdf")}},
    {"TargetWrittenByAnother",
     [](const QString&, const QString& target) {
       QFile other(target);
       if (other.open(QIODevice::WriteOnly)) other.write("another program's");
     },
     nullptr,
     {QStringLiteral("report.pdf")}},
};

class PrintMeanwhile : public PrintFailureTest,
                       public ::testing::WithParamInterface<MeanwhileRow> {};

void PrintTo(const MeanwhileRow& row, std::ostream* os) { *os << row.name; }

TEST_P(PrintMeanwhile, IsReportedOrReplacedAndLeavesNoPartialFile) {
  const MeanwhileRow& row = GetParam();
  const QString folder = dir_.filePath(QStringLiteral("out"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString target = folder + QStringLiteral("/report.pdf");
  printer_.setOutputFileName(target);
  const std::string failure =
      printLines(printer_, {"before", "after"}, [&] { row.change(folder, target); });
  if (row.why == nullptr) {
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(pdf_test::run(PDFTOTEXT, {target, QStringLiteral("-")}).contains("after"));
  } else {
    EXPECT_EQ(failure, "Unable to write " + target.toStdString() + ": " + row.why);
  }
  if (QFileInfo::exists(folder)) {
    EXPECT_EQ(entries(folder), row.leftInside);
  }
  EXPECT_EQ(printer_.outputFileName(), target);
  EXPECT_NE(printer_.printerState(), QPrinter::Active);
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintMeanwhile, ::testing::ValuesIn(kMeanwhileRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintFailureTest, FileTheUserMayNotWriteIsRefusedAndStays) {
  // The folder may be written, the file may not: the rename beside it would replace the file
  // where writing it is refused.
  const QString target = dir_.filePath(QStringLiteral("kept.pdf"));
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
  printer_.setOutputFileName(target);
  const std::string expected =
      "Unable to start printing on " + target.toStdString() + ": Permission denied";
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(QFile::encodeName(dir_.path()).constData(), kNobody, kNobody), 0);
  }
  const std::optional<std::string> problem = asOrdinaryUser([&] {
    const std::string failure = printLines(printer_, {"over a read-only file"});
    return failure == expected ? std::string() : "the print gave \"" + failure + "\"";
  });
  if (!problem) GTEST_SKIP() << "cannot drop to an ordinary user here";
  EXPECT_EQ(*problem, "");
  QFile after(target);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), QByteArray("kept"));
  EXPECT_EQ(entries(dir_.path()), QStringList{QStringLiteral("kept.pdf")});
}

TEST_F(PrintFailureTest, FileTheUserMayWriteInAFolderTheyMayNotIsWrittenOver) {
  // No new file can be made in the folder, so the report cannot go beside the file first; the
  // file itself may be written, as Qt's print dialog has checked, so it is written over in place.
  // A write that fails there leaves the old bytes.
  const QString target = dir_.filePath(QStringLiteral("mine.pdf"));
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an older report");
  }
  const QByteArray folder = QFile::encodeName(dir_.path());
  ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(folder.constData(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
  printer_.setOutputFileName(target);
  const std::optional<std::string> problem = asOrdinaryUser([this, &target]() -> std::string {
    {
      const pdf_test::FileSizeLimit limit(64);
      const std::string failure = printLines(printer_, longReport());
      if (failure.rfind("Unable to write " + target.toStdString() + ": ", 0) != 0)
        return "the print over the limit gave \"" + failure + "\"";
    }
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != "an older report")
      return "the failed print changed the file";
    // The limit broke the engine of that printer (see above): a new one prints.
    QPrinter fresh;
    fresh.setOutputFormat(QPrinter::PdfFormat);
    fresh.setOutputFileName(target);
    if (const std::string failure = printLines(fresh, {"written over"}); !failure.empty())
      return "the print gave \"" + failure + "\"";
    return {};
  });
  ::chmod(folder.constData(), 0700);
  if (!problem) GTEST_SKIP() << "cannot drop to an ordinary user here";
  EXPECT_EQ(*problem, "");
  EXPECT_EQ(pdf_test::pageCount(target), 1);
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640U);
  EXPECT_EQ(entries(dir_.path()), QStringList{QStringLiteral("mine.pdf")});
}

// A CUPS scheduler of the test's own, on a socket in a temporary folder, with one queue that
// throws the jobs away. Skipped where CUPS is not installed or its scheduler cannot start here.
class CupsQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {CUPSD, LPADMIN, CUPSREJECT})
      if (!QFileInfo(QString::fromUtf8(program)).isExecutable())
        GTEST_SKIP() << "CUPS is not installed (no " << program << ")";
    ASSERT_TRUE(dir_.isValid());
    socket_ = dir_.filePath(QStringLiteral("cups.sock"));
    for (const char* sub : {"spool", "cache", "state", "log"})
      QDir(dir_.path()).mkpath(QLatin1String(sub));
    writeConfig("cupsd.conf",
                "Listen " + socket_ +
                    "\nBrowsing No\nDefaultAuthType None\n<Location />\n  Order allow,deny\n"
                    "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                    "    Order deny,allow\n  </Limit>\n</Policy>\n");
    const QString root = dir_.path();
    writeConfig("cups-files.conf",
                "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " + root +
                    "/cache\nStateDir " + root + "/state\nTempDir " + root + "/spool\nErrorLog " +
                    root + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " +
                    root + "/log/page_log\nFileDevice Yes\n");
    cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cupsd_.start(
        QString::fromUtf8(CUPSD),
        {QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath(QStringLiteral("cupsd.conf")),
         QStringLiteral("-s"), dir_.filePath(QStringLiteral("cups-files.conf"))});
    if (!cupsd_.waitForStarted(10000)) GTEST_SKIP() << "the CUPS scheduler does not start here";
    for (int i = 0; i < 100 && !QFileInfo::exists(socket_); ++i) QThread::msleep(50);
    if (!QFileInfo::exists(socket_) || cupsd_.state() != QProcess::Running)
      GTEST_SKIP() << "the CUPS scheduler does not run here (it may need root)";
    // libcups keeps its server per thread; the print engine asks on this one.
    cupsSetServer(QFile::encodeName(socket_).constData());
    if (!tool(LPADMIN, {QStringLiteral("-p"), kQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                        QStringLiteral("file:///dev/null")}))
      GTEST_SKIP() << "no queue can be added to the test's scheduler";
  }

  void TearDown() override {
    cupsSetServer(nullptr);
    if (cupsd_.state() != QProcess::NotRunning) {
      cupsd_.terminate();
      if (!cupsd_.waitForFinished(5000)) cupsd_.kill();
      cupsd_.waitForFinished(5000);
    }
  }

  void writeConfig(const char* name, const QString& text) {
    QFile file(dir_.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }

  bool tool(const char* program, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socket_);
    tool.setProcessEnvironment(environment);
    tool.start(QString::fromUtf8(program), arguments);
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
  }

  std::vector<cups_job_t> jobs() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "sink", 0, CUPS_WHICHJOBS_ALL);
    std::vector<cups_job_t> copied(jobs, jobs + std::max(count, 0));
    std::vector<std::string> titles;
    for (cups_job_t& job : copied) titles_.push_back(job.title != nullptr ? job.title : "");
    cupsFreeJobs(count, jobs);
    return copied;
  }

  inline static const QString kQueue = QStringLiteral("sink");
  QTemporaryDir dir_;
  QString socket_;
  QProcess cupsd_;
  std::vector<std::string> titles_;
};

TEST_F(CupsQueueTest, AcceptedJobReachesTheQueueWithItsTitle) {
  QPrinter printer;
  printer.setPrinterName(kQueue);
  ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
  printer.setDocName(QStringLiteral("Sparvik report test"));
  EXPECT_EQ(printLines(printer, {"to the queue"}), "");
  jobs();
  EXPECT_EQ(titles_, std::vector<std::string>{"Sparvik report test"});
}

TEST_F(CupsQueueTest, QueueThatRefusesJobsIsReportedBeforeDrawing) {
  ASSERT_TRUE(tool(CUPSREJECT, {kQueue}));
  QPrinter printer;
  printer.setPrinterName(kQueue);
  EXPECT_EQ(printLines(printer, {"refused"}),
            "Unable to start printing on sink: it is not accepting jobs");
  jobs();
  EXPECT_TRUE(titles_.empty());
}

TEST_F(CupsQueueTest, JobRefusedAtTheEndIsReported) {
  // The queue stops taking jobs while the report is drawn: only the hand-over at the end fails.
  QPrinter printer;
  printer.setPrinterName(kQueue);
  const std::string failure =
      printLines(printer, {"refused at the end"}, [&] { ASSERT_TRUE(tool(CUPSREJECT, {kQueue})); });
  EXPECT_EQ(failure.rfind("Unable to print on sink: ", 0), 0U) << failure;
  EXPECT_NE(failure.find("not accepting jobs"), std::string::npos) << failure;
  jobs();
  EXPECT_TRUE(titles_.empty());
}

TEST_F(CupsQueueTest, PrintDialogsKeepTheChosenFileWhereAPrinterIsInstalled) {
  // Qt's dialog makes the first printer the printer's own as it is built; the program's dialog
  // puts the chosen output back, so cancelling changes nothing and the file is offered again.
  const QString kept = dir_.filePath(QStringLiteral("kept.pdf"));
  for (const auto use : {SystemPrintDialog::Use::Print, SystemPrintDialog::Use::Setup})
    for (const bool confirm : {false, true}) {
      QPrinter printer;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(kept);
      SystemPrintDialog dialog(printer, nullptr, use);
      dialog.show();
      auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
      ASSERT_NE(list, nullptr);
      EXPECT_GE(list->findText(kQueue), 0);
      EXPECT_EQ(list->currentText().toStdString(), "Print to File (PDF)");
      EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->text().toStdString(),
                kept.toStdString());
      EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("NoPrinterNote")), nullptr);
      if (confirm)
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
      else
        dialog.reject();
      EXPECT_EQ(dialog.result(), confirm ? QDialog::Accepted : QDialog::Rejected);
      EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat) << confirm;
      EXPECT_EQ(printer.outputFileName().toStdString(), kept.toStdString()) << confirm;
    }
}

TEST_F(CupsQueueTest, CancelledPrintDialogKeepsTheChosenQueue) {
  ASSERT_TRUE(tool(LPADMIN, {QStringLiteral("-p"), QStringLiteral("other"), QStringLiteral("-E"),
                             QStringLiteral("-v"), QStringLiteral("file:///dev/null")}));
  ASSERT_TRUE(tool(LPADMIN, {QStringLiteral("-d"), kQueue}));
  QPrinter printer;
  printer.setPrinterName(QStringLiteral("other"));
  ASSERT_EQ(printer.printerName(), QStringLiteral("other"));
  SystemPrintDialog dialog(printer, nullptr, SystemPrintDialog::Use::Print);
  dialog.show();
  auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
  EXPECT_EQ(list->currentText().toStdString(), "other");
  // The user picks another queue, then cancels.
  list->setCurrentIndex(list->findText(kQueue));
  dialog.reject();
  EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
  EXPECT_EQ(printer.printerName().toStdString(), "other");
}

}  // namespace
}  // namespace sparvik
