// The log/linear converter page: its widgets and the model they show.
#pragma once

#include <QWidget>

#include "app/LogLinPage.h"
#include "app/Widgets.h"

namespace sparvik {

class LogLinView : public QWidget {
 public:
  explicit LogLinView(QWidget* parent = nullptr);

  const LogLinPage& model() const { return page_; }
  TErrPanel& errorPanelState() { return page_.Refl2Err; }

  // What the program assigns: a new text runs the page through the edit's change event; choosing
  // an item runs nothing.
  void setLogLinInput(const QString& text);
  void setInputUnits(int index);

  // The event handler: the model run from the widgets' inputs, faults reported.
  void LogLinInputChange();
  // The same run letting a fault through, once the widgets show what was written before it.
  void runLogLinInputChange();
  void showOutputs() { outputs_.copy(); }

  ExitEdit* LogLinInput = nullptr;
  DropDownList* InputUnits = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void buildControls();
  // The grid's gaps and columns measured in the page's font, again whenever that changes.
  void fitGridToFont();

  LogLinPage page_;
  OutputBinding outputs_;
};

}  // namespace sparvik
