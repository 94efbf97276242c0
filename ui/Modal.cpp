// The real modal things behind the seam; tests swap in a double with setModalSeam.
#include "ui/Modal.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include "ui/DialogParts.h"

namespace sparvik {

int ModalSeam::execDialog(QDialog& dialog) { return dialog.exec(); }

void ModalSeam::errorReport(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Sparvik"), text, QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("ErrorReport"));
  box.exec();
}

bool ModalSeam::confirm(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setObjectName(QStringLiteral("Confirm"));
  // The captions carry their access letters whatever the platform theme would choose.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Yes"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<FontChoice> ModalSeam::fontDialog(QWidget* parent, const FontChoice& initial) {
  FontColourDialog dialog(parent, initial);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

namespace {

struct BasicColour {
  const char* name;
  QRgb rgb;
};

// The sixteen basic colours of the classic font dialog.
constexpr BasicColour kBasicColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xc0c0c0}, {"Red", 0xff0000},     {"Lime", 0x00ff00},  {"Yellow", 0xffff00},
    {"Blue", 0x0000ff},   {"Fuchsia", 0xff00ff}, {"Aqua", 0x00ffff},  {"White", 0xffffff}};

QIcon swatch(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  QPainter painter(&pixmap);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, 15, 15);
  return QIcon(pixmap);
}

// Qt's font dialog as a part of ours. On its own it would close itself, leaving our dialog
// standing empty: on Escape, and on Return in its font and style lists. Whatever would close it
// closes ours instead, and Return anywhere in it confirms ours.
class EmbeddedFontDialog : public QFontDialog {
 public:
  explicit EmbeddedFontDialog(QDialog* owner) : QFontDialog(owner), owner_(owner) {}

  void done(int result) override { owner_->done(result); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Without buttons of its own it would swallow Return; our dialog has the OK button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      event->ignore();
      return;
    }
    QFontDialog::keyPressEvent(event);
  }

 private:
  QDialog* owner_;
};

// Qt's chooser labels its font and style lists, but a list takes no name from its label, the
// fields above them hand their focus to the lists, and the size list has no label of its own: a
// screen reader would read all five without a name. Each is named by the label of its column.
void nameChooserLists(QFontDialog& fonts) {
  auto named = [](QWidget* widget, const QString& name) {
    if (widget != nullptr && widget->accessibleName().isEmpty()) widget->setAccessibleName(name);
  };
  QString sizeName;
  for (QLabel* label : fonts.findChildren<QLabel*>()) {
    QWidget* buddy = label->buddy();
    if (buddy == nullptr) continue;
    const QString name = QString(label->text()).remove(QLatin1Char('&'));
    named(buddy, name);
    if (qobject_cast<QLineEdit*>(buddy) != nullptr) sizeName = name;
  }
  for (QLineEdit* field : fonts.findChildren<QLineEdit*>())
    if (QWidget* list = field->focusProxy()) named(field, list->accessibleName());
  // The one list left without a name is the one under the size field.
  for (QListView* list : fonts.findChildren<QListView*>()) named(list, sizeName);
}

}  // namespace

FontColourDialog::FontColourDialog(QWidget* parent, const FontChoice& initial)
    : QDialog(parent), initial_(initial) {
  setObjectName(QStringLiteral("fontDialog"));
  setWindowTitle(QStringLiteral("Font"));
  // Modal, minimized it would leave the main window blocked with nothing in sight.
  giveDialogBorder(*this);
  // Qt's own font dialog, embedded: its lists, sizes and effects (underline, strike-out).
  fonts = new EmbeddedFontDialog(this);
  fonts->setWindowFlags(Qt::Widget);
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  fonts->setSizeGripEnabled(false);
  if (QLayout* inner = fonts->layout()) inner->setContentsMargins(0, 0, 0, 0);
  fonts->setCurrentFont(initial.font);
  nameChooserLists(*fonts);
  colours = new QComboBox(this);
  colours->setObjectName(QStringLiteral("Colours"));
  colours->setAccessibleName(QStringLiteral("Colour"));
  for (const BasicColour& basic : kBasicColours) {
    const QColor colour = QColor::fromRgb(basic.rgb);
    colours->addItem(swatch(colour), QLatin1String(basic.name), colour);
  }
  const int at = colours->findData(initial.colour);
  if (at < 0) {
    // A colour not among the basic ones stays selectable, so an untouched dialog keeps it.
    colours->addItem(swatch(initial.colour), initial.colour.name(), initial.colour);
    colours->setCurrentIndex(colours->count() - 1);
  } else {
    colours->setCurrentIndex(at);
  }
  // What the embedded dialog makes of the initial font; only a font other than that is a choice.
  shownFont_ = fonts->currentFont();
  // The sample shows the text in the chosen colour too.
  auto showColour = [this] {
    if (auto* sample = fonts->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))) {
      QPalette palette = sample->palette();
      palette.setColor(QPalette::Text, colours->currentData().value<QColor>());
      sample->setPalette(palette);
    }
  };
  connect(colours, &QComboBox::currentIndexChanged, this, showColour);
  showColour();

  auto* colourRow = new QFormLayout;
  colourRow->addRow(QStringLiteral("&Colour:"), colours);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Named here: the button box would leave it to the hidden buttons of Qt's dialog inside.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The chooser and the colour scroll, or shrink, on a screen too small for the dialog; the
  // buttons stay in sight.
  // Made inside the dialog, so the chooser keeps the focus Qt gives its font field as it moves.
  auto* choices = new QWidget(this);
  auto* chooser = new QVBoxLayout(choices);
  chooser->setContentsMargins(0, 0, 0, 0);
  chooser->addWidget(fonts);
  chooser->addLayout(colourRow);
  auto* form = new QVBoxLayout(this);
  form->addWidget(new ScrollingPart(choices, this));
  form->addWidget(buttons);
}

void FontColourDialog::showEvent(QShowEvent* event) {
  if (!event->spontaneous())
    if (auto* choices = findChild<ScrollingPart*>()) fitToScreen(*this, *choices);
  QDialog::showEvent(event);  // placed over the main window, now at its size
  // Qt keeps the frame's left edge on the screen but lets its right border pass the edge.
  if (!event->spontaneous()) keepOnScreen(*this);
}

FontChoice FontColourDialog::choice() const {
  FontChoice chosen = initial_;
  if (const QFont font = fonts->currentFont(); font != shownFont_) chosen.font = font;
  chosen.colour = colours->currentData().value<QColor>();
  return chosen;
}

namespace {
ModalSeam* installed = nullptr;
}  // namespace

ModalSeam& modalSeam() {
  static ModalSeam real;
  return installed != nullptr ? *installed : real;
}

void setModalSeam(ModalSeam* seam) { installed = seam; }

}  // namespace sparvik
