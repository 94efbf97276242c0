// The log/linear converter page: its widgets and the model they show.
#pragma once

#include <QWidget>

#include "app/LogLinPage.h"
#include "app/Widgets.h"

namespace sparvik {

class LogLinView : public LazyPage {
 public:
  explicit LogLinView(QWidget* parent = nullptr);

  const LogLinPage& Model() const { return page_; }
  TErrPanel& ErrPanel() { return page_.Refl2Err; }

  // What the program assigns, with or without the controls: a new text runs the page as the
  // edit's change event does; choosing an item runs nothing.
  void SetLogLinInput(const QString& text);
  void SetInputUnits(int index);

  // The event handler: the model run from the widgets' inputs, faults reported.
  void LogLinInputChange();
  // The same run letting a fault through, once the widgets show what was written before it.
  void RunLogLinInputChange();
  void ShowOutputs() { outputs_.Copy(); }

  // Null until the page is built.
  ExitEdit* LogLinInput = nullptr;
  DropDownList* InputUnits = nullptr;

 protected:
  void BuildControls() override;

 private:
  LogLinPage page_;
  OutputBinding outputs_;
};

}  // namespace sparvik
