// A day of use in rounds: the window stays open while the user types, turns pages, opens every
// dialog again and again, prints, reads the help and opens context menus. Whatever a round makes
// must be gone, or reused, by the next: after many rounds the program holds as many objects,
// widgets, windows and files as after the first one.
#include <dirent.h>
#include <unistd.h>

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <ostream>

#include "about/Rf_about.h"
#include "app/HelpWindow.h"
#include "gui_window_fixture.h"
#include "printing/Prntunit.h"
#include "settings/Decplace.h"

namespace sparvik::window_test {
namespace {

// The files a process holds open, less Qt's wake-up descriptors: Qt's thread pool starts and
// retires threads of its own (each with one) as it pleases.
int openFiles() {
  int count = 0;
  DIR* listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return -1;
  while (const dirent* entry = ::readdir(listing)) {
    if (entry->d_name[0] == '.') continue;
    char target[256] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string_view(target, static_cast<size_t>(n)).starts_with("anon_inode:"))
      continue;
    ++count;
  }
  ::closedir(listing);
  return count - 1;  // the listing's own
}

struct Census {
  qsizetype windowObjects = 0;
  qsizetype applicationObjects = 0;
  qsizetype widgets = 0;
  qsizetype windows = 0;
  int files = 0;
  bool operator==(const Census&) const = default;
};

void PrintTo(const Census& c, std::ostream* out) {
  *out << "{window objects " << c.windowObjects << ", application objects " << c.applicationObjects
       << ", widgets " << c.widgets << ", windows " << c.windows << ", files " << c.files << "}";
}

// The real dialogs and boxes, each answered from the event loop it runs; only the system print
// dialog is answered "a PDF file here".
class AnsweringSeam : public ModalSeam {
 public:
  explicit AnsweringSeam(QString pdf) : pdf_(std::move(pdf)) {
    poll_.setInterval(0);
    QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
    poll_.start();
  }

  bool printDialog(QWidget*, QPrinter& printer) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf_);
    return true;
  }

  int decimals = 3;
  bool confirmDecimals = true;

 private:
  // Queued, never from the timer itself: a dialog that opens another (Print opens an error
  // report, Help opens the help) would otherwise run its loop inside the timer's own call, and
  // the timer would never call again to answer the second.
  void answer() {
    QWidget* shown = QApplication::activeModalWidget();
    if (shown == nullptr || shown->property("answered").toBool()) return;
    shown->setProperty("answered", true);
    QMetaObject::invokeMethod(
        shown,
        [this, shown] {
          shown->setProperty("answered", false);
          if (auto* places = qobject_cast<TDeciPlcs*>(shown)) {
            places->DeciEdit1->setValue(decimals);
            (confirmDecimals ? places->OKBtn : places->CancelBtn)->click();
          } else if (auto* about = qobject_cast<TAboutBox*>(shown)) {
            about->OKButton->click();
          } else if (auto* print = qobject_cast<TPrintSelection*>(shown)) {
            print->OKBtn->click();
          } else if (auto* dialog = qobject_cast<QDialog*>(shown)) {
            dialog->reject();  // the font dialog, the printer setup, a message box
          }
        },
        Qt::QueuedConnection);
  }

  QString pdf_;
  QTimer poll_;
};

class LongSession : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(files_.isValid());
    seam_ = std::make_unique<AnsweringSeam>(files_.filePath(QStringLiteral("report.pdf")));
    setModalSeam(seam_.get());
    setHelpEngine(nullptr);  // the help window itself
    setHelpSearchDirs({SPARVIK_SOURCE_DIR "/help"});
  }

  void TearDown() override {
    if (QWidget* helpWindow = helpWindowIfMade()) helpWindow->close();
    setHelpSearchDirs({});
    WindowTest::TearDown();
    seam_.reset();
  }

  Census take() const {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {window->findChildren<QObject*>().size(), qApp->findChildren<QObject*>().size(),
            QApplication::allWidgets().size(), QApplication::topLevelWidgets().size(), openFiles()};
  }

  void openContextMenu(QWidget* control, QContextMenuEvent::Reason reason) {
    QContextMenuEvent event(reason, QPoint(3, 3), control->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(control, &event);
    QCoreApplication::processEvents();
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
  }

  // One round of the day: everything once.
  void round(int n) {
    TReflect& reflect = *window;
    const char* firstInputs[] = {"InputNum", "Mis1Input", "LogLinInput"};
    for (int page = 0; page < 3; ++page) {
      reflect.setPageIndex(page);
      typeInto(firstInputs[page], QStringLiteral("12.5e1"));
      typeInto(firstInputs[page], QStringLiteral("1.1"));
    }
    auto* tabs = reflect.TabbedNotebook1->findChild<QTabBar*>();
    for (int page = 3; page >= 0; --page)
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());

    seam_->decimals = n % 19;
    seam_->confirmDecimals = n % 2 == 0;
    reflect.DecimalPlaces1Click();
    reflect.HelpHintsClick();
    reflect.HelpHintsClick();
    for (const char* name : {"InputNum", "Refl0Err"}) {
      auto* control = find<QWidget>(name);
      QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(control, &tip);
      QToolTip::hideText();
    }

    reflect.HelpClick();
    QWidget* helpWindow = helpWindowIfMade();
    ASSERT_NE(helpWindow, nullptr);
    auto* topic = helpWindow->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
    ASSERT_NE(topic, nullptr);
    Q_EMIT topic->anchorClicked(QUrl(QStringLiteral("topic:42")));
    QTest::keyClick(helpWindow, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(helpWindow, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(helpWindow, Qt::Key_Backspace);
    QTest::keyClick(helpWindow, Qt::Key_Escape);

    reflect.About1Click();
    reflect.Print1Click();
    reflect.PrintFont1Click();
    reflect.PrinterSetup1Click();

    reflect.setPageIndex(0);
    openContextMenu(find<QWidget>("Ret_Loss"), QContextMenuEvent::Mouse);
    openContextMenu(find<QWidget>("InputNum"), QContextMenuEvent::Mouse);
    reflect.setPageIndex(3);
    openContextMenu(find<QListWidget>("ConstantsList"), QContextMenuEvent::Keyboard);
    for (QMenu* menu : reflect.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
      menu->popup(QPoint(10, 10));
      QCoreApplication::processEvents();
      menu->close();
    }
  }

  QTemporaryDir files_;
  std::unique_ptr<AnsweringSeam> seam_;
};

TEST_F(LongSession, ManyRoundsHoldNoMoreThanOne) {
  openShown();
  // The first round makes what is made once: the dialogs, the help window, the printer.
  round(0);
  ASSERT_FALSE(HasFatalFailure());
  const Census afterOne = take();
  for (int n = 1; n <= 12; ++n) {
    round(n);
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(take(), afterOne);
  // The rounds really printed, every time to the same file.
  EXPECT_TRUE(QFileInfo::exists(files_.filePath(QStringLiteral("report.pdf"))));
}

}  // namespace
}  // namespace sparvik::window_test
