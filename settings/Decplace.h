// The decimal places dialog: a spin edit of 0 to 18, OK, Cancel and Help.
#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace sparvik {

class TDeciPlcs : public QDialog {
  Q_OBJECT

 public:
  explicit TDeciPlcs(QWidget* parent = nullptr);

  QSpinBox* DeciEdit1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  void FormCreate();  // on creation and on every show: the spin edit from DecimalPlaces
  void OKBtnClick();
  void CancelBtnClick();
  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace sparvik
