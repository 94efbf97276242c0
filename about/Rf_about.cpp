// The about box. It holds no state: every showing is the same box.
#include "about/Rf_about.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "about/ProgramPicture.h"
#include "sparvik/Config.h"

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

  OKButton =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  OKButton->setMinimumSize(77, 27);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(panel);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    OKButton->setFocus(Qt::OtherFocusReason);
    if (const QScreen* where = screen())
      move(where->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

}  // namespace sparvik
