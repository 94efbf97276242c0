// The decimal places dialog. The dialog only sets DecimalPlaces; the Options command that opens
// it saves the settings and recomputes the pages afterwards.
#include "settings/Decplace.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <optional>

#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Help.h"

namespace sparvik {

namespace {

constexpr int kMinPlaces = 0;
constexpr int kMaxPlaces = 18;
constexpr int kMaxChars = 2;
constexpr std::int32_t kHelpTopic = 46;

// The edit's text as a whole number: blanks first, a sign, decimal digits or "$" and hex
// digits, nothing after, and it must fit 16 bits. Anything else is no whole number.
std::optional<std::int16_t> wholeNumber(const QString& text) {
  const std::optional<std::int32_t> value = parseIniInteger(text.toStdString(), false);
  if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
      *value > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

bool typeableChar(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
         c == QLatin1Char('-') || c == QLatin1Char('.');
}

// A spin edit as the dialog needs it. Unlike a plain QSpinBox it lets a number outside 0 to 18
// stand in the edit while it is typed (OK reads that text as it stands), and brings the range
// in only when the value is set, stepped, or the edit loses the focus.
class DeciSpinEdit : public QSpinBox {
 public:
  explicit DeciSpinEdit(QWidget* parent) : QSpinBox(parent) {
    setLocale(QLocale::c());  // plain ASCII digits whatever the desktop's locale
    setRange(kMinPlaces, kMaxPlaces);
    setSingleStep(1);
    setValue(3);
    lineEdit()->setMaxLength(kMaxChars);
  }

  QValidator::State validate(QString& input, int&) const override {
    if (input.size() > kMaxChars) return QValidator::Invalid;
    for (QChar c : input)
      if (!typeableChar(c)) return QValidator::Invalid;
    const std::optional<std::int16_t> n = wholeNumber(input);
    return n && *n >= kMinPlaces && *n <= kMaxPlaces ? QValidator::Acceptable
                                                     : QValidator::Intermediate;
  }

  // A whole number goes to the nearer limit; any other text is left for the caller.
  void fixup(QString& input) const override {
    if (const std::optional<std::int16_t> n = wholeNumber(input))
      input = QString::number(std::clamp<int>(*n, kMinPlaces, kMaxPlaces));
  }

  int valueFromText(const QString& text) const override {
    return std::clamp<int>(wholeNumber(text).value_or(0), kMinPlaces, kMaxPlaces);
  }

  // Stepping starts from the text as it stands (no whole number counts as 0); setValue then
  // brings the result into range. Both directions are always offered, as a typed 25 still
  // has to step down to 18.
  void stepBy(int steps) override {
    const int from = wholeNumber(text()).value_or(0);
    setValue(from + steps);
    selectAll();
  }

  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Enter belongs to the dialog's default button, with the text as typed: the spin box's own
    // handling would first bring 25 down to 18.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      event->ignore();
      return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.front().isPrint() && !typeableChar(text.front())) {
      QApplication::beep();
      event->accept();
      return;
    }
    QSpinBox::keyPressEvent(event);
  }

  void focusOutEvent(QFocusEvent* event) override {
    // Leaving the edit brings a whole number into range; a text that is no whole number (an
    // empty edit, a lone sign) stays as it is, so OK leaves the setting alone.
    const QString typed = lineEdit()->text();
    const bool whole = wholeNumber(typed).has_value();
    QSpinBox::focusOutEvent(event);
    if (!whole && lineEdit()->text() != typed) lineEdit()->setText(typed);
  }
};

}  // namespace

TDeciPlcs::TDeciPlcs(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DeciPlcs"));
  setWindowTitle(QStringLiteral("Decimal Places"));
  giveDialogBorder(*this);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);

  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setMinimumSize(300, 161);

  auto* label1 = new QLabel(QStringLiteral("Select number of decimal places"), bevel);
  label1->setObjectName(QStringLiteral("Label1"));
  auto* label2 = new QLabel(QStringLiteral("to display in result."), bevel);
  label2->setObjectName(QStringLiteral("Label2"));
  auto* label3 = new QLabel(QStringLiteral("Decimal Places:"), bevel);
  label3->setObjectName(QStringLiteral("Label3"));

  DeciEdit1 = new DeciSpinEdit(bevel);
  DeciEdit1->setObjectName(QStringLiteral("DeciEdit1"));
  DeciEdit1->setAccessibleName(QStringLiteral("Decimal Places"));
  DeciEdit1->setMinimumWidth(52);
  label3->setBuddy(DeciEdit1);

  QDialogButtonBox* buttons = makeButtonRow(this);
  OKBtn = addKindButton(buttons, "OKBtn", QStringLiteral("OK"), QStyle::SP_DialogOkButton);
  OKBtn->setDefault(true);
  CancelBtn =
      addKindButton(buttons, "CancelBtn", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
  HelpBtn = addKindButton(buttons, "HelpBtn", QStringLiteral("&Help"), QStyle::SP_DialogHelpButton);

  auto* grid = new QGridLayout(bevel);
  grid->setContentsMargins(34, 30, 34, 30);
  grid->addWidget(label1, 0, 0, 1, 2);
  grid->addWidget(label2, 1, 0, 1, 2);
  grid->setRowMinimumHeight(2, 18);
  grid->addWidget(label3, 3, 0);
  grid->addWidget(DeciEdit1, 3, 1, Qt::AlignRight);
  grid->setRowStretch(4, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 5, 8, 7);
  layout->addWidget(bevel);
  layout->addWidget(buttons);
  // A dialog border: the size follows the contents and the user cannot change it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(DeciEdit1, OKBtn);
  setTabOrder(OKBtn, CancelBtn);
  setTabOrder(CancelBtn, HelpBtn);

  connect(OKBtn, &QPushButton::clicked, this,
          [this] { runGuarded(this, [this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this,
          [this] { runGuarded(this, [this] { CancelBtnClick(); }); });
  connect(HelpBtn, &QPushButton::clicked, this,
          [this] { runGuarded(this, [this] { HelpBtnClick(); }); });

  FormCreate();
}

void TDeciPlcs::FormCreate() {
  // The spin edit brings a stored value outside 0 to 18 to the nearer limit.
  DeciEdit1->setValue(DecimalPlaces);
}

void TDeciPlcs::OKBtnClick() {
  // The text as it stands: a whole number outside 0 to 18 typed in is taken as it is.
  if (const std::optional<std::int16_t> n = wholeNumber(DeciEdit1->text())) DecimalPlaces = *n;
  accept();
}

void TDeciPlcs::CancelBtnClick() { reject(); }

void TDeciPlcs::HelpBtnClick() { helpCommand(kHelpContext, kHelpTopic); }

void TDeciPlcs::showEvent(QShowEvent* event) {
  // Only our own show: a window system's re-show (after minimising) must not reset a text the
  // user is typing.
  if (!event->spontaneous()) {
    FormCreate();
    OKBtn->setFocus(Qt::OtherFocusReason);
    centreOnScreen(*this);
  }
  QDialog::showEvent(event);
}

}  // namespace sparvik
