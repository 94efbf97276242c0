#include "app/TextRules.h"

namespace sparvik {

bool ParseNumber(std::string_view text, double& value) {
  (void)text;
  value = 0.0;
  return false;
}

std::string FormatResult(double x) {
  (void)x;
  return std::string(10, ' ');
}

}  // namespace sparvik
