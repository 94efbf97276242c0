// The mismatch error limits page: its widgets and the model they show.
#pragma once

#include <QWidget>

#include "app/MismatchPage.h"
#include "app/Widgets.h"

namespace sparvik {

class MismatchView : public QWidget {
 public:
  explicit MismatchView(QWidget* parent = nullptr);

  const MismatchPage& model() const { return page_; }
  TErrPanel& errorPanelState() { return page_.Refl1Err; }

  // What the program assigns: a new text runs the page through the edit's change event; choosing
  // an item runs nothing.
  void setMis1Input(const QString& text);
  void setMis2Input(const QString& text);
  void setParmChoice2(int index);

  // The event handler: the model run from the widgets' inputs, faults reported.
  void Mis1InputChange();
  // The same run letting a fault through, once the widgets show what was written before it.
  void runMis1InputChange();
  void showOutputs() { outputs_.copy(); }

  ExitEdit* Mis1Input = nullptr;
  ExitEdit* Mis2Input = nullptr;
  DropDownList* ParmChoice2 = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void buildControls();
  // The grid's gaps and columns measured in the page's font, again whenever that changes.
  void fitGridToFont();

  MismatchPage page_;
  OutputBinding outputs_;
};

}  // namespace sparvik
