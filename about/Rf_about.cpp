// The about box. It holds no state: every showing is the same box.
#include "about/Rf_about.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "about/ProgramPicture.h"
#include "sparvik/Config.h"
#include "ui/DialogParts.h"

namespace sparvik {

namespace {
constexpr QSize kPictureSize(125, 119);
constexpr QSize kPanelSize(509, 251);
}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setLineWidth(2);
  panel->setMinimumSize(kPanelSize);

  ProgramIcon = new QLabel(panel);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setAccessibleName(QStringLiteral("Sparvik's picture"));
  ProgramIcon->setFixedSize(kPictureSize);
  // Drawn at the screen's pixel density so it stays sharp on HiDPI screens.
  const qreal ratio = devicePixelRatioF();
  QPixmap picture = programPicture(kPictureSize * ratio);
  picture.setDevicePixelRatio(ratio);
  ProgramIcon->setPixmap(picture);

  ProductName = new QLabel(QStringLiteral("Sparvik"), panel);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  ProductName->setAlignment(Qt::AlignCenter);
  QFont nameFont = ProductName->font();
  nameFont.setBold(true);
  nameFont.setPixelSize(24);
  ProductName->setFont(nameFont);
  QPalette blue = ProductName->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  ProductName->setPalette(blue);

  Version = new QLabel(QStringLiteral("Version ") + QLatin1String(kVersion), panel);
  Version->setObjectName(QStringLiteral("Version"));
  Version->setAlignment(Qt::AlignCenter);
  QFont versionFont = Version->font();
  versionFont.setBold(true);
  Version->setFont(versionFont);

  auto* texts = new QVBoxLayout;
  texts->addWidget(ProductName);
  texts->addWidget(Version);
  texts->addStretch();

  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->addWidget(ProgramIcon, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  grid->addLayout(texts, 0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  QDialogButtonBox* buttons = makeButtonRow(this);
  OKButton = addKindButton(buttons, "OKButton", QStringLiteral("OK"), QStyle::SP_DialogOkButton);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(panel);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    OKButton->setFocus(Qt::OtherFocusReason);
    centreOnScreen(*this);
  }
  QDialog::showEvent(event);
}

}  // namespace sparvik
