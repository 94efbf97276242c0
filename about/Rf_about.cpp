// The about box (first cut: the controls exist).
#include "about/Rf_about.h"

#include <QLabel>
#include <QPushButton>

namespace sparvik {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  ProgramIcon = new QLabel(this);
  ProductName = new QLabel(QStringLiteral("Sparvik"), this);
  Version = new QLabel(QStringLiteral("Version 1.0"), this);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
}

}  // namespace sparvik
