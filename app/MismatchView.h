// The mismatch error limits page: its widgets and the model they show.
#pragma once

#include <QWidget>

#include "app/MismatchPage.h"
#include "app/Widgets.h"

namespace sparvik {

class MismatchView : public QWidget {
 public:
  explicit MismatchView(QWidget* parent = nullptr);

  const MismatchPage& Model() const { return page_; }
  TErrPanel& ErrPanel() { return page_.Refl1Err; }

  // What the program assigns: a new text runs the page through the edit's change event; choosing
  // an item runs nothing.
  void SetMis1Input(const QString& text);
  void SetMis2Input(const QString& text);
  void SetParmChoice2(int index);

  // The event handler: the model run from the widgets' inputs, faults reported.
  void Mis1InputChange();
  // The same run letting a fault through, once the widgets show what was written before it.
  void RunMis1InputChange();
  void ShowOutputs() { outputs_.Copy(); }

  ExitEdit* Mis1Input = nullptr;
  ExitEdit* Mis2Input = nullptr;
  DropDownList* ParmChoice2 = nullptr;

 private:
  void BuildControls();

  MismatchPage page_;
  OutputBinding outputs_;
};

}  // namespace sparvik
