// Runs an event handler so that nothing it throws ever reaches Qt's event loop: what escapes
// is shown as the application error report, and the program goes on.
#pragma once

#include <exception>
#include <string_view>

class QWidget;

namespace sparvik {

// The application error report: the message followed by "." in a box titled "Sparvik".
void ReportError(QWidget* parent, std::string_view message) noexcept;

template <class Handler>
void Guarded(QWidget* parent, Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& e) {
    ReportError(parent, e.what());
  } catch (...) {
    ReportError(parent, "Unknown error");
  }
}

}  // namespace sparvik
