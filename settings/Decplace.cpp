// The decimal places dialog (first cut: the controls exist).
#include "settings/Decplace.h"

#include <QPushButton>
#include <QSpinBox>

namespace sparvik {

TDeciPlcs::TDeciPlcs(QWidget* parent) : QDialog(parent) {
  DeciEdit1 = new QSpinBox(this);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
}

void TDeciPlcs::FormCreate() {}
void TDeciPlcs::OKBtnClick() { accept(); }
void TDeciPlcs::CancelBtnClick() { reject(); }
void TDeciPlcs::HelpBtnClick() {}
void TDeciPlcs::showEvent(QShowEvent* event) { QDialog::showEvent(event); }

}  // namespace sparvik
