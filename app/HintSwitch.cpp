// One application event filter swallows every tool tip request while hints are off, so no
// control needs to know about the switch.
#include "app/HintSwitch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QToolTip>

namespace sparvik {

namespace {

bool hintsOn = true;

class ToolTipFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!hintsOn && event->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void setHintsEnabled(bool on) {
  hintsOn = on;
  // Guarded, as the filter goes with the application object it was installed on.
  static QPointer<ToolTipFilter> filter;
  if (filter.isNull() && QCoreApplication::instance() != nullptr) {
    filter = new ToolTipFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
  }
  // A tip already on screen goes at once, not when the pointer next moves.
  if (!on && QCoreApplication::instance() != nullptr) QToolTip::hideText();
}

bool hintsEnabled() { return hintsOn; }

}  // namespace sparvik
