// The log/linear converter page: its widgets and the model they show.
#pragma once

#include <QWidget>

#include "app/LogLinPage.h"
#include "app/Widgets.h"

namespace sparvik {

class LogLinView : public QWidget {
 public:
  explicit LogLinView(QWidget* parent = nullptr);

  const LogLinPage& Model() const { return page_; }
  TErrPanel& ErrPanel() { return page_.Refl2Err; }

  // What the program assigns: a new text runs the page through the edit's change event; choosing
  // an item runs nothing.
  void SetLogLinInput(const QString& text);
  void SetInputUnits(int index);

  // The event handler: the model run from the widgets' inputs, faults reported.
  void LogLinInputChange();
  // The same run letting a fault through, once the widgets show what was written before it.
  void RunLogLinInputChange();
  void ShowOutputs() { outputs_.Copy(); }

  ExitEdit* LogLinInput = nullptr;
  DropDownList* InputUnits = nullptr;

 private:
  void BuildControls();

  LogLinPage page_;
  OutputBinding outputs_;
};

}  // namespace sparvik
