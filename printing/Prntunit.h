// The print results dialog: tick the pages to print, then print them as one plain-text report.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace sparvik {

class TReflect;

class TPrintSelection : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintSelection(TReflect& reflect);

  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* RL_CheckBox = nullptr;
  QCheckBox* ML_CheckBox = nullptr;
  QCheckBox* LL_CheckBox = nullptr;
  QCheckBox* CO_CheckBox = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QRadioButton* Seperate_RB = nullptr;
  QRadioButton* Combined_RB = nullptr;

  void InitCheckBoxes();
  void OKBtnClick();
  void CancelBtnClick();
  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TReflect& reflect_;
};

}  // namespace sparvik
