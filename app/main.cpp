// Sparvik: an RF calculator for return loss, mismatch error limits and level conversions.
#include <QApplication>
#include <QIcon>

#include "about/ProgramPicture.h"
#include "app/DeferredIconStyle.h"
#include "app/Reflmain.h"
#include "sparvik/Config.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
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
