// The return loss calculator page: its widgets and the model they show.
#pragma once

#include <QWidget>

#include "app/ReturnLossPage.h"
#include "app/Widgets.h"

namespace sparvik {

class ReturnLossView : public QWidget {
 public:
  explicit ReturnLossView(QWidget* parent = nullptr);

  const ReturnLossPage& model() const { return page_; }
  TErrPanel& errorPanelState() { return page_.Refl0Err; }

  // What the program assigns: a new text runs the page through the edit's change event; choosing
  // an item runs nothing.
  void setInputNum(const QString& text);
  void setCouplerDirect(const QString& text);
  void setParmChoice(int index);

  // The event handler: the model run from the widgets' inputs, faults reported.
  void InputNumChange();
  // The same run letting a fault through, once the widgets show what was written before it.
  void runInputNumChange();
  // Shows whatever of the model changed since the widgets last showed it.
  void showOutputs() { outputs_.copy(); }

  ExitEdit* InputNum = nullptr;
  DropDownList* ParmChoice = nullptr;
  ExitEdit* CouplerDirect = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void buildControls();
  // The grid's gaps and columns measured in the page's font, again whenever that changes.
  void fitGridToFont();

  ReturnLossPage page_;
  OutputBinding outputs_;
};

}  // namespace sparvik
