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

  // The event handler: the model run from the widgets' inputs, faults reported.
  void Mis1InputChange();
  // The same run letting a fault through, once the widgets show what was written before it.
  void RunMis1InputChange();
  void ShowOutputs() { outputs_.Copy(); }

  ExitEdit* Mis1Input = nullptr;
  ExitEdit* Mis2Input = nullptr;
  DropDownList* ParmChoice2 = nullptr;

 private:
  MismatchPage page_;
  OutputBinding outputs_;
};

}  // namespace sparvik
