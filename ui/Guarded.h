// Runs an event handler so that nothing it throws ever reaches Qt's event loop: what escapes
// is shown as the application error report, and the program goes on.
#pragma once

#include <exception>
#include <string_view>

class QWidget;

namespace sparvik {

// The application error report: the message followed by "." in a box titled "Sparvik".
void reportError(QWidget* parent, std::string_view message) noexcept;

template <class Handler>
void runGuarded(QWidget* parent, Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& e) {
    reportError(parent, e.what());
  } catch (...) {
    reportError(parent, "Unknown error");
  }
}

}  // namespace sparvik
