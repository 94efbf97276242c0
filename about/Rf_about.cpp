// The about box. It holds no state: every showing is the same box.
#include "about/Rf_about.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "about/ProgramPicture.h"
#include "sparvik/Config.h"
#include "ui/DialogParts.h"
#include "ui/Looks.h"

namespace sparvik {

namespace {
constexpr QSize kPictureSize(125, 119);
constexpr QSize kPanelSize(509, 251);
// Places in the panel, as the form has them: the picture at the left, the two texts each
// centred on its own place to the right of it.
constexpr QRect kPicturePlace(8, 8, 125, 119);
constexpr QRect kProductNamePlace(231, 7, 116, 29);
constexpr QRect kVersionPlace(249, 40, 78, 16);

// A centred label on its place: wider or taller only when its text needs it in this font, and
// then grown evenly about the same centre, so the text stays where the form puts it.
void placeCentred(QLabel* label, const QRect& place) {
  const QSize need = label->sizeHint();
  const int width = std::max(place.width(), need.width());
  const int height = std::max(place.height(), need.height());
  label->setGeometry(place.left() + (place.width() - width) / 2, place.top(), width, height);
}

// The form's panel is mostly empty room beside the picture and the two texts. On a screen too
// small for the whole box (a large scale factor on a small screen) that room gives way first,
// down to what the three controls need, so the box and its OK button fit; on a screen smaller
// still, the panel scrolls above the OK button, only the way it does not fit where it can.
void fitPanelToScreen(QDialog& box, QFrame& panel, ScrollingPart& part) {
  panel.setFixedSize(kPanelSize);
  part.setRoom(QSize());
  const QScreen* where = screenOf(box);
  if (where == nullptr) return;
  box.layout()->activate();
  const QSize room = roomWithin(where->availableGeometry(), windowFrame(box));
  const QSize around = box.sizeHint() - kPanelSize;  // the margins and the button row
  const QRect used = panel.childrenRect();
  const QSize least(used.right() + 1 + kPicturePlace.left(),
                    used.bottom() + 1 + kPicturePlace.top());
  const QSize within = room - around;
  QSize fitted = kPanelSize.boundedTo(within).expandedTo(least);
  // A panel that scrolls one way gives the scroll bar its room the other way, out of its empty
  // room where it has it: otherwise the bar alone would make it scroll both ways.
  const int bar = part.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &part);
  if (fitted.width() > within.width())
    fitted.setHeight(std::max(least.height(), std::min(fitted.height(), within.height() - bar)));
  if (fitted.height() > within.height())
    fitted.setWidth(std::max(least.width(), std::min(fitted.width(), within.width() - bar)));
  if (fitted == kPanelSize) return;
  panel.setFixedSize(fitted);
  fitToScreen(box, part);  // the box takes its new size now, before it is centred
}
}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  giveDialogBorder(*this);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  // An outer bevel lowered and an inner bevel raised, one pixel each: a sunken box of one line
  // draws exactly that (its dark line outside at the top left, its light line inside).
  panel->setFrameShape(QFrame::Box);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setLineWidth(1);
  panel->setMidLineWidth(0);
  panel->setFixedSize(kPanelSize);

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
  applyColours();

  Version = new QLabel(QStringLiteral("Version ") + QLatin1String(kVersion), panel);
  Version->setObjectName(QStringLiteral("Version"));
  Version->setAlignment(Qt::AlignCenter);
  QFont versionFont = Version->font();
  versionFont.setBold(true);
  versionFont.setPixelSize(13);
  Version->setFont(versionFont);

  // The panel has the form's fixed size, so its three controls keep the form's places.
  ProgramIcon->setGeometry(kPicturePlace);
  placeCentred(ProductName, kProductNamePlace);
  placeCentred(Version, kVersionPlace);

  QDialogButtonBox* buttons = makeButtonRow(this);
  OKButton = addKindButton(buttons, "OKButton", QStringLiteral("OK"), QStyle::SP_DialogOkButton);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(new ScrollingPart(panel, this));
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    OKButton->setFocus(Qt::OtherFocusReason);
    auto* panel = findChild<QFrame*>(QStringLiteral("Panel1"));
    auto* part = findChild<ScrollingPart*>();
    if (panel != nullptr && part != nullptr) fitPanelToScreen(*this, *panel, *part);
    centreOnScreen(*this);
  }
  QDialog::showEvent(event);
}

void TAboutBox::changeEvent(QEvent* event) {
  // The name is made late in the constructor; a palette may reach the box before it.
  if (ProductName != nullptr && coloursMayChange(*event)) applyColours();
  QDialog::changeEvent(event);
}

// The name in the form's blue, which a dark palette would leave all but unreadable.
void TAboutBox::applyColours() {
  QPalette blue = ProductName->palette();
  blue.setColor(QPalette::WindowText, formColourOnWindow(*this, Qt::blue));
  ProductName->setPalette(blue);
}

}  // namespace sparvik
