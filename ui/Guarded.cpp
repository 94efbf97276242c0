// The application error report: whatever left a handler, shown with a full stop after it.
#include "ui/Guarded.h"

#include <QString>

#include "ui/Modal.h"

namespace sparvik {

void reportError(QWidget* parent, std::string_view message) noexcept {
  try {
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    text += QLatin1Char('.');
    modalSeam().errorReport(parent, text);
  } catch (...) {
    // The report itself failed (out of memory at worst); there is nobody left to tell, and the
    // event loop must not see an exception.
  }
}

}  // namespace sparvik
