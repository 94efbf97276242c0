// What the print results dialog reads from the window it prints: the page now shown (for the
// first ticks) and the pages as their controls show them. The dialog knows this and nothing else
// of the main window, so the printing layer sits below the window that opens it.
#pragma once

#include <string>
#include <vector>

#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"

namespace sparvik {

class PrintSource {
 public:
  virtual int PageIndex() const = 0;
  virtual const ReturnLossPage& returnLoss() const = 0;
  virtual const MismatchPage& mismatch() const = 0;
  virtual const LogLinPage& logLin() const = 0;
  virtual std::vector<std::string> constantsLines() const = 0;

 protected:
  ~PrintSource() = default;
};

}  // namespace sparvik
