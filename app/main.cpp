// Sparvik: an RF calculator for return loss, mismatch error limits and level conversions.
#include <malloc.h>

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <thread>

#include "about/ProgramPicture.h"
#include "app/DeferredIconStyle.h"
#include "app/EndingSignals.h"
#include "app/Reflmain.h"
#include "sparvik/Config.h"

int main(int argc, char** argv) {
  // One malloc heap for every thread: the program computes nothing in parallel, and an arena of
  // their own for Qt's event reader and the font warm-up below only holds memory the main heap
  // would reuse.
  mallopt(M_ARENA_MAX, 1);
  QApplication app(argc, argv);
  // Told to end, the program ends between two events: never with a report half written.
  sparvik::endBySignalsBetweenEvents();
  // The first text measured waits for fontconfig to read its whole configuration (about 8 ms on
  // one core) and for Qt to list the fonts it offers. Both are done on a second core while Qt
  // sets up the style and reaches the session bus, so they are ready when the first page
  // measures its text. Only through Qt's font database, whose lock a window that gets there
  // first then waits on: fontconfig called directly would read its configuration outside that
  // lock, and a window arriving meanwhile would read all of it a second time itself (fontconfig
  // keeps whichever copy is done first). Started only now, as running beside Qt's loading of its
  // platform plugin slowed both down; the faces themselves are opened where they are drawn, as
  // Qt keeps them per thread.
  const std::jthread fontsWarmUp([] { QFontDatabase::families(); });
  // Wraps whatever style Qt chose (the platform's, or QT_STYLE_OVERRIDE), which it then owns.
  QApplication::setStyle(new sparvik::DeferredIconStyle(QApplication::style()));
  QApplication::setApplicationName(QStringLiteral("Sparvik"));
  // No display name: on X11 Qt would append it to every dialog's caption ("About — Sparvik").
  QApplication::setApplicationVersion(QLatin1String(sparvik::kVersion));
  QGuiApplication::setDesktopFileName(QLatin1String(sparvik::kAppId));
  QApplication::setWindowIcon(sparvik::ProgramIcon());
  // Dialogs, the printer and the help window are made when first needed, not here.
  sparvik::TReflect window;
  window.show();
  QApplication::exec();
  return 0;
}
