// The error panel and the two steps of the page protocol that frame every page run.
#include "app/ErrPanel.h"

#include <cstddef>

#include "app/TextRules.h"
#include "rfmath/Rfmath.h"

namespace sparvik {

void TErrPanel::SetErrorMessage(std::string_view text) {
  // Only stored: the panel keeps showing what it showed until ShowErrorMessage.
  ErrorMessage.assign(text.substr(0, kMaxTextLength));
}

void TErrPanel::ShowErrorMessage() { Caption = ErrorMessage; }

void TErrPanel::ClearErrorMessage() { Caption.clear(); }

void ClearMathError(TErrPanel& panel) {
  rfmath::MathError = false;
  panel.ClearErrorMessage();
}

void CheckMathError(TErrPanel& panel) {
  if (rfmath::MathError) panel.ShowErrorMessage();
}

}  // namespace sparvik
