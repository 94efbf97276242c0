// The print results dialog: tick the pages to print, then print them as one plain-text report.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace sparvik {

class PrintSource;

class TPrintSelection : public QDialog {
  Q_OBJECT

 public:
  // source: the window whose pages are printed, which must outlive the dialog.
  TPrintSelection(QWidget* parent, const PrintSource& source);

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
  const PrintSource& source_;
};

}  // namespace sparvik
