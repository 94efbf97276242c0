// The program's own way to the printer: the printing module as the program opens it. This test
// program links the loader, not the printer, as the program does; the module is the built one.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/EndingSignals.h"
#include "gui_window_fixture.h"
#include "printer_pdf_support.h"
#include "printing/PrintBackend.h"
#include "printing/PrintModule.h"
#include "printing/Prntunit.h"
#include "printing/SharedPrinter.h"

namespace sparvik::window_test {
namespace {

std::string failureOf(const std::filesystem::path& module) {
  try {
    openPrintModule(module);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "<opened>";
}

using PrintModuleTest = WindowTest;

// Beside this test program there is no module, nor in the library directory seen from it: the
// program then reports that it cannot print, and goes on.
TEST_F(PrintModuleTest, MissingModuleIsReportedAndTheWindowGoesOn) {
  const std::vector<std::filesystem::path> places = printModulePlaces();
  ASSERT_EQ(places.size(), 2U);
  for (const std::filesystem::path& place : places) {
    EXPECT_TRUE(place.is_absolute()) << place;
    EXPECT_EQ(place.filename(), "sparvik-print.so");
    ASSERT_FALSE(std::filesystem::exists(place)) << place;
  }
  EXPECT_EQ(places[0].parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());

  TReflect& reflect = open();
  TPrintSelection& dialog = reflect.PrintSelection();
  dialog.show();
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  ASSERT_EQ(modal.errors.size(), 1U);
  const QString expected =
      QStringLiteral("Unable to print: the printing module sparvik-print.so ") +
      QStringLiteral("is not installed (no %1 or %2).")
          .arg(QString::fromStdString(places[0].string()),
               QString::fromStdString(places[1].string()));
  EXPECT_EQ(modal.errors[0], expected);
  EXPECT_EQ(modal.printDialogs, 0);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  // The printer setup says the same; the font needs no printer.
  find<QAction>("PrinterSetup1")->trigger();
  ASSERT_EQ(modal.errors.size(), 2U);
  EXPECT_EQ(modal.errors[1], expected);
  EXPECT_EQ(modal.printerSetupDialogs, 0);
  find<QAction>("PrintFont1")->trigger();
  EXPECT_EQ(modal.fontDialogs, 1);
  EXPECT_EQ(modal.errors.size(), 2U);

  // The window goes on as before.
  typeInto("InputNum", QStringLiteral("20"));
  EXPECT_EQ(text("Ret_Loss"), "     0.044");
}

TEST_F(PrintModuleTest, WhatIsNotTheModuleIsRefusedWithTheReason) {
  EXPECT_EQ(failureOf(NO_ENTRY_MODULE), "Unable to load the printing module " +
                                            std::string(NO_ENTRY_MODULE) +
                                            ": it has no sparvik_print_backend");
  const std::string missing = failureOf("/nonexistent/sparvik-print.so");
  EXPECT_EQ(missing.rfind("Unable to load the printing module: /nonexistent/sparvik-print.so: ", 0),
            0U)
      << missing;
}

class BuiltModuleTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
  }
  QTemporaryDir dir_;
};

TEST_F(BuiltModuleTest, PrintsAPdfThroughTheInterface) {
  PrintBackend& backend = openPrintModule(SPARVIK_PRINT_MODULE_PATH);
  // Opened again, it is the same module and the same printer.
  EXPECT_EQ(&openPrintModule(SPARVIK_PRINT_MODULE_PATH), &backend);
  QPrinter& printer = backend.printer();
  EXPECT_EQ(&backend.printer(), &printer);
  const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setCopyCount(2);
  backend.setJobTitle(QStringLiteral("Sparvik report 2026-12-23 23:00:00"));
  EXPECT_EQ(printer.docName(), "Sparvik report 2026-12-23 23:00:00");

  const std::vector<std::string> lines{"Return Loss Calculator", "", "Return Loss\t20.000 dB"};
  backend.printLines(lines, printerFont(), Qt::black);
  // A PDF file gets its copies drawn, each from a new page.
  EXPECT_EQ(pdf_test::pageCount(pdf), 2);
  EXPECT_EQ(pdf_test::title(pdf), "Sparvik report 2026-12-23 23:00:00");
  const QString text = pdf_test::run(PDFTOTEXT, {pdf, QStringLiteral("-")});
  EXPECT_EQ(text.count(QStringLiteral("Return Loss Calculator")), 2) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("20.000 dB")), 2) << text.toStdString();

  // A failure inside the module reaches the program as the exception the guard reports.
  printer.setCopyCount(1);
  printer.setOutputFileName(dir_.filePath(QStringLiteral("no/such/folder/report.pdf")));
  EXPECT_THROW(backend.printLines(lines, printerFont(), Qt::black), std::runtime_error);
}

// Whether the folder holds a file whose name starts so.
bool holdsFileStarting(const std::string& folder, std::string_view start) {
  bool found = false;
  if (DIR* listing = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(listing))
      found = found || std::string_view(entry->d_name).substr(0, start.size()) == start;
    ::closedir(listing);
  }
  return found;
}

// Whether a SIGTERM sent to the process has not been taken yet.
bool termPending() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("ShdPnd:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1U) != 0;
  return false;
}

// The partial file of a report the module is writing is known to the program: a second signal,
// which ends the program at once, takes it along.
TEST_F(BuiltModuleTest, ASecondSignalWhileItPrintsLeavesNoPartialFile) {
  const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGTERM, SIG_DFL);
    endBySignalsBetweenEvents();
    PrintBackend& backend = openPrintModule(SPARVIK_PRINT_MODULE_PATH);
    QPrinter& printer = backend.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setCopyCount(200);  // seconds of drawing, so the signals come in the middle
    // Sent from a thread of its own once the partial file is there, as a signal may come in on
    // any thread.
    std::thread([folder = dir_.path().toStdString()] {
      while (!holdsFileStarting(folder, ".report.pdf.part-"))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::kill(::getpid(), SIGTERM);
      // Two signals of a kind sent before the first is taken are one: the second waits for it.
      while (termPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::kill(::getpid(), SIGTERM);
    }).detach();
    const std::vector<std::string> lines(2000, "Return Loss Calculator");
    try {
      backend.printLines(lines, printerFont(), Qt::black);
    } catch (...) {
    }
    ::_exit(3);  // the signals did not end it
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(pdf_test::entries(dir_.path()).join(QStringLiteral(", ")).toStdString(), "");
}

// The module's print dialog reports through the program's error report.
TEST_F(BuiltModuleTest, ItsDialogsReportThroughTheProgram) {
  PrintBackend& backend = openPrintModule(SPARVIK_PRINT_MODULE_PATH);
  QPrinter& printer = backend.printer();
  const QString fifo = dir_.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fifo);
  for (const bool setup : {false, true}) {
    modal.errors.clear();
    QString title;
    QTimer::singleShot(0, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (shown == nullptr) return;
      title = shown->windowTitle();
      if (auto* buttons = shown->findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Ok)->click();
      if (auto* dialog = qobject_cast<QDialog*>(shown)) dialog->reject();
    });
    const bool confirmed = setup ? backend.printerSetupDialog(nullptr, printer)
                                 : backend.printDialog(nullptr, printer);
    EXPECT_FALSE(confirmed);
    if (setup) {
      EXPECT_EQ(title, "Printer Setup");
    }
    ASSERT_EQ(modal.errors.size(), 1U) << setup;
    EXPECT_EQ(
        modal.errors[0],
        fifo + QStringLiteral(" is not a regular file.\nPlease choose a different file name."));
  }
}

}  // namespace
}  // namespace sparvik::window_test
