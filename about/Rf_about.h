// The about box: the program's picture, its name and its version.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace sparvik {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QPushButton* OKButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;  // centred on the screen, OK focused
  void changeEvent(QEvent* event) override;

 private:
  void applyColours();
};

}  // namespace sparvik
