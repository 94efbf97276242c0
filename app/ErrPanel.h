// The error panel's state; the Qt label only shows Caption.
#pragma once

#include <string>
#include <string_view>

namespace sparvik {

class TErrPanel {
 public:
  std::string ErrorMessage;            // at most 255 characters
  std::string Caption = "Math Error";  // the design caption until first cleared
  void SetErrorMessage(std::string_view text);
  void ShowErrorMessage();
  void ClearErrorMessage();
};

// The page protocol around the shared flag rfmath::MathError.
void ClearMathError(TErrPanel& panel);  // clears the flag, then blanks the panel
void CheckMathError(TErrPanel& panel);  // shows the panel's message when the flag is set

}  // namespace sparvik
