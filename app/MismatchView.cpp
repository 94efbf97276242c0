/*
 * Puts a MismatchPage on screen as a grid: two edits and a list of input quantities above the rows
 * for standing wave ratio, phase error and the two mismatch loss limits. buildControls makes the
 * widgets, pairs the page's output fields with them in outputs_ and connects the signals last.
 * Each run then goes one way: Mis1InputChange guards runMis1InputChange, which copies the three
 * inputs into page_, lets the model compute and has outputs_ bring the texts back to the widgets.
 */
#include "app/MismatchView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>

#include "app/LabelAccessible.h"
#include "app/Panels.h"
#include "ui/Guarded.h"

namespace sparvik {

namespace {

// Columns of the page's grid, left to right, as the form places them.
enum Column {
  // The enumerators are the grid's column numbers, 0 to 8. The column spans in buildControls are
  // plain numbers counted from them, so a column added between kLabel and kSign, or between
  // kSecond and kSecondUnit, needs those spans changed too.
  kLeftMargin,
  kLabel,  // "Enter:" and the row labels
  kFirst,  // the first input
  kSign,   // its unit; "+ / -" before the phase error
  kPanel,  // the second input and the results
  kUnit,
  kSecond,  // the list; the upper mismatch loss limit
  kSecondUnit,
  kRightMargin
};
// A least width under resultColumns: 7 decimals need 7 + 6 = 13 columns and just fit, 8 need 14
// and widen the field.
constexpr int kPanelColumns = 13;  // the form's 120-pixel panels, a third wider than a result

}  // namespace

MismatchView::MismatchView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MismatchView"));
  setAccessibleName(QStringLiteral("Mismatch Error Limits"));
  buildControls();
}

void MismatchView::setMis1Input(const QString& text) { Mis1Input->setText(text); }

void MismatchView::setMis2Input(const QString& text) { Mis2Input->setText(text); }

// Units, hints and results stay as they were until the next run: setCurrentIndex emits
// currentIndexChanged, which only stores the index, and not activated.
void MismatchView::setParmChoice2(int index) { ParmChoice2->setCurrentIndex(index); }

void MismatchView::fitGridToFont() {
  // The form leaves a wider gap between the inputs and the results than between result rows.
  static_cast<QGridLayout*>(layout())->setRowMinimumHeight(2, fontMetrics().height());
}

void MismatchView::changeEvent(QEvent* event) {
  // The grid must exist before fitGridToFont uses it; a font change before that needs no answer,
  // as buildControls ends up fitting the grid anyway.
  if (event->type() == QEvent::FontChange && layout() != nullptr) fitGridToFont();
  QWidget::changeEvent(event);
}

void MismatchView::buildControls() {
  auto* grid = new QGridLayout(this);
  ErrorPanelLabel* refl1Err = addTitleRow(grid, kRightMargin + 1, "Refl1Err", "Label10",
                                          QStringLiteral("Mismatch Error Limits Calculator"));

  Mis1Input = new ExitEdit(this, "Mis1Input", QStringLiteral("First value"));
  Mis2Input = new ExitEdit(this, "Mis2Input", QStringLiteral("Second value"));
  Mis1Input->setText(QString::fromStdString(page_.Mis1Input));
  Mis2Input->setText(QString::fromStdString(page_.Mis2Input));
  auto* mlUnit1 = makeLabel(this, "MLUnit1", {}, QStringLiteral("First value unit"));
  auto* mlUnit2 = makeLabel(this, "MLUnit2", {}, QStringLiteral("Second value unit"));
  ParmChoice2 = new DropDownList(this, "ParmChoice2", QStringLiteral("Input parameter"));
  ParmChoice2->setItems(ParmChoiceItems, page_.ParmChoice2);
  ParmChoice2->setToolTip(QStringLiteral("Select Input Parameter"));
  // The unit beside the list names what the list chooses, for a screen reader.
  mlUnit2->setBuddy(ParmChoice2);
  auto* enterLabel = makeLabel(this, "Label17", QStringLiteral("Enter:"), {});
  enterLabel->setBuddy(Mis1Input);
  grid->addWidget(enterLabel, 1, kLabel);
  grid->addWidget(Mis1Input, 1, kFirst);
  grid->addWidget(mlUnit1, 1, kSign);
  grid->addWidget(Mis2Input, 1, kPanel);
  grid->addWidget(mlUnit2, 1, kUnit);
  // Two columns wide, so that the list covers both the upper limit and its unit below it.
  grid->addWidget(ParmChoice2, 1, kSecond, 1, 2);

  // Making a panel and pairing it with its page field in one step means a panel placed through
  // this cannot miss its output; the caller only chooses the cell.
  auto panel = [this](const char* name, const char* accessibleName, std::string& field) {
    auto* result = new ResultPanel(this, name, QLatin1String(accessibleName), kPanelColumns);
    outputs_.text(field, result);
    return result;
  };
  grid->addWidget(makeLabel(this, "Label13", QStringLiteral("Max. Standing Wave Ratio"), {}), 3,
                  kLabel, 1, 3);
  grid->addWidget(panel("MaxSWRText", "Max. standing wave ratio", page_.MaxSWRText), 3, kPanel);
  grid->addWidget(
      makeSignsLabel(this, "Label36", QStringLiteral(": 1"), QStringLiteral("Ratio to 1")), 3,
      kUnit);

  // Two columns here, where the rows above and below span three: kSign is taken by this row's "+ /
  // -".
  grid->addWidget(makeLabel(this, "Label11", QStringLiteral("Max. Phase Error"), {}), 4, kLabel, 1,
                  2);
  grid->addWidget(
      makeSignsLabel(this, "Label22", QStringLiteral("+ / -"), QStringLiteral("Plus or minus")), 4,
      kSign, Qt::AlignRight);
  grid->addWidget(panel("MaxPhaseText", "Max. phase error", page_.MaxPhaseText), 4, kPanel);
  grid->addWidget(makeLabel(this, "Label35", QStringLiteral("Degrees"), {}), 4, kUnit);

  grid->addWidget(makeLabel(this, "Label12", QStringLiteral("Max. Mismatch Loss Error Limits"), {}),
                  5, kLabel, 1, 3);
  grid->addWidget(
      panel("MaxMisLowText", "Max. mismatch loss error, lower limit", page_.MaxMisLowText), 5,
      kPanel);
  grid->addWidget(
      makeLabel(this, "Label33", QStringLiteral("dB"), QStringLiteral("Lower limit unit")), 5,
      kUnit);
  grid->addWidget(
      panel("MaxMisUprText", "Max. mismatch loss error, upper limit", page_.MaxMisUprText), 5,
      kSecond);
  grid->addWidget(
      makeLabel(this, "Label34", QStringLiteral("dB"), QStringLiteral("Upper limit unit")), 5,
      kSecondUnit);

  grid->setRowStretch(6, 1);
  // The edits are as wide as the form's panels; the second value shares their first column.
  auto* firstPanel = findChild<ResultPanel*>();
  // Set once and not shared: this edit stands in kFirst, which has no panel to line up with, so
  // followDecimals leaves its width alone. Mis2Input stands in the panels' column and is resized
  // with them.
  Mis1Input->setFixedWidth(firstPanel->pageWidth());
  firstPanel->shareWidthWith(*Mis2Input);
  grid->setColumnStretch(kLeftMargin, 1);
  grid->setColumnStretch(kRightMargin, 1);
  fitGridToFont();

  outputs_.text(page_.MLUnit1, mlUnit1);
  outputs_.text(page_.MLUnit2, mlUnit2);
  outputs_.hint(page_.Mis1InputHint, Mis1Input);
  outputs_.hint(page_.Mis2InputHint, Mis2Input);
  outputs_.text(page_.Refl1Err.Caption, refl1Err);

  // Each call places one control after another, so the second must start from the control the
  // first ended with. The panels take focus by click only and need no place here.
  setTabOrder(Mis1Input, Mis2Input);
  setTabOrder(Mis2Input, ParmChoice2);

  // One handler serves both edits and the list, because every result depends on both values and on
  // the quantity they are read as.
  auto run = [this] { Mis1InputChange(); };
  connect(Mis1Input, &QLineEdit::textChanged, this, run);
  connect(Mis2Input, &QLineEdit::textChanged, this, run);
  connect(ParmChoice2, &QComboBox::activated, this, run);
  connect(ParmChoice2, &DropDownList::exited, this, run);
  connect(ParmChoice2, &QComboBox::currentIndexChanged, this,
          [this](int index) { page_.ParmChoice2 = index; });
}

void MismatchView::Mis1InputChange() {
  runGuarded(window(), [this] { runMis1InputChange(); });
}

void MismatchView::runMis1InputChange() {
  // All three inputs are copied, not just the changed one. The model writes the phase error first
  // and the standing wave ratio last, so a fault between them leaves the earlier results new and
  // the later ones as they were; with index -1 it computes nothing.
  page_.Mis1Input = Mis1Input->text().toStdString();
  page_.Mis2Input = Mis2Input->text().toStdString();
  page_.ParmChoice2 = ParmChoice2->currentIndex();
  outputs_.runThenCopy([this] { page_.Mis1InputChange(); });
}

}  // namespace sparvik
