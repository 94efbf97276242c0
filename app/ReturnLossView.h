// The return loss calculator page: its widgets and the model they show.
#pragma once

#include <QWidget>

#include "app/ReturnLossPage.h"
#include "app/Widgets.h"

namespace sparvik {

class ReturnLossView : public QWidget {
 public:
  explicit ReturnLossView(QWidget* parent = nullptr);

  const ReturnLossPage& Model() const { return page_; }
  TErrPanel& ErrPanel() { return page_.Refl0Err; }

  // What the program assigns: a new text runs the page through the edit's change event; choosing
  // an item runs nothing.
  void SetInputNum(const QString& text);
  void SetCouplerDirect(const QString& text);
  void SetParmChoice(int index);

  // The event handler: the model run from the widgets' inputs, faults reported.
  void InputNumChange();
  // The same run letting a fault through, once the widgets show what was written before it.
  void RunInputNumChange();
  // Shows whatever of the model changed since the widgets last showed it.
  void ShowOutputs() { outputs_.Copy(); }

  ExitEdit* InputNum = nullptr;
  DropDownList* ParmChoice = nullptr;
  ExitEdit* CouplerDirect = nullptr;

 private:
  void BuildControls();

  ReturnLossPage page_;
  OutputBinding outputs_;
};

}  // namespace sparvik
