/*
 * Lays out the log/linear converter as a grid of widgets over a LogLinPage and keeps the two in
 * step. The constructor builds everything once through buildControls, which pairs page fields with
 * widgets in outputs_ and connects the signals last. From then on a new text, a choice by the user
 * or an exited signal goes through LogLinInputChange: the inputs are copied from the widgets into
 * page_, the model converts them, and outputs_ copies its texts back. No conversion is done here.
 */
#include "app/LogLinView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <algorithm>

#include "app/Panels.h"
#include "ui/Guarded.h"

namespace sparvik {

namespace {

// Columns of the page's grid, left to right, as the form places them.
enum Column { kLeftMargin, kName, kValue, kUnit, kList, kRightMargin };
// A least width under resultColumns, not a fixed one: 13 decimals need 13 + 6 = 19 columns and
// still fit, 14 need 20 and win over it.
constexpr int kPanelColumns = 19;  // the form's 170-pixel panels, nearly twice a result

// The widest text a label of a column ever takes, so the columns stay put when the unit changes.
int widestText(const QFontMetrics& metrics, std::initializer_list<const char*> texts) {
  int widest = 0;
  for (const char* text : texts)
    widest = std::max(widest, metrics.horizontalAdvance(QLatin1String(text)));
  return widest + metrics.averageCharWidth();
}

}  // namespace

LogLinView::LogLinView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("LogLinView"));
  setAccessibleName(QStringLiteral("Log <=> Linear"));
  buildControls();
}

// QLineEdit signals textChanged only for a text that differs, so assigning the one already there
// runs no conversion.
void LogLinView::setLogLinInput(const QString& text) { LogLinInput->setText(text); }

void LogLinView::setInputUnits(int index) { InputUnits->setCurrentIndex(index); }

void LogLinView::fitGridToFont() {
  // The cast holds because buildControls gives this widget a QGridLayout; it must have done so
  // before this is called.
  auto* grid = static_cast<QGridLayout*>(layout());
  const QFontMetrics metrics = fontMetrics();
  // Row 2 holds no widget: its height is the gap between the inputs in row 1 and the results from
  // row 3 on.
  grid->setRowMinimumHeight(2, metrics.height() / 2);
  grid->setColumnMinimumWidth(
      kName, widestText(metrics, {"Enter:", "Power Ratio", "Voltage Ratio", "Milliwatts",
                                  "Microvolts", "Watts", "Volts", "dBuV", "dBm", "dBW", "dBV"}));
  grid->setColumnMinimumWidth(kUnit,
                              widestText(metrics, {"dBuV", "dBm", "dBW", "dBV", "mW", "uV"}));
}

void LogLinView::changeEvent(QEvent* event) {
  // Without a grid there is nothing to fit yet; buildControls does that itself once the grid is
  // filled.
  if (event->type() == QEvent::FontChange && layout() != nullptr) fitGridToFont();
  QWidget::changeEvent(event);
}

void LogLinView::buildControls() {
  auto* grid = new QGridLayout(this);
  ErrorPanelLabel* refl2Err = addTitleRow(grid, kRightMargin + 1, "Refl2Err", "Label18",
                                          QStringLiteral("Log to Linear Converter"));

  LogLinInput = new ExitEdit(this, "LogLinInput", QStringLiteral("Number to convert"));
  LogLinInput->setText(QString::fromStdString(page_.LogLinInput));
  auto* llUnit = makeLabel(this, "LLUnit", {}, QStringLiteral("Input unit"));
  InputUnits = new DropDownList(this, "InputUnits", QStringLiteral("Input unit"));
  InputUnits->setItems(InputUnitsItems, page_.InputUnits);
  InputUnits->setToolTip(QStringLiteral("Select Input Parameter"));
  // The unit beside the list names what the list chooses, for a screen reader.
  llUnit->setBuddy(InputUnits);
  auto* label19 = makeLabel(this, "Label19", QStringLiteral("Enter:"), {});
  label19->setBuddy(LogLinInput);
  grid->addWidget(label19, 1, kName);
  grid->addWidget(LogLinInput, 1, kValue);
  grid->addWidget(llUnit, 1, kUnit);
  grid->addWidget(InputUnits, 1, kList);

  // The four result rows: name label, panel, unit label.
  struct Row {
    const char* label;
    const char* panel;
    const char* unit;
    // Pointers to members let one loop pair each row's three widgets with their own fields of
    // page_.
    std::string LogLinPage::*labelText;
    std::string LogLinPage::*panelText;
    std::string LogLinPage::*unitText;
    const char* what;
  };
  const Row rows[] = {
      {"dB_box_Label", "dB_Box", "dB_Box_Unit", &LogLinPage::dB_box_Label, &LogLinPage::dB_Box,
       &LogLinPage::dB_Box_Unit, "Level"},
      {"dBu_box_label", "dBu_Box", "dBu_box_unit", &LogLinPage::dBu_box_label, &LogLinPage::dBu_Box,
       &LogLinPage::dBu_box_unit, "Second level"},
      {"PwrRatio_box_label", "PwrRatio_box", "PwrRatio_box_unit", &LogLinPage::PwrRatio_box_label,
       &LogLinPage::PwrRatio_box, &LogLinPage::PwrRatio_box_unit, "Power"},
      {"VoltRatio_box_Label", "VoltRatio_box", "VoltRatio_box_unit",
       &LogLinPage::VoltRatio_box_Label, &LogLinPage::VoltRatio_box,
       &LogLinPage::VoltRatio_box_unit, "Voltage"},
  };
  int gridRow = 3;
  for (const Row& row : rows) {
    const QString what = QLatin1String(row.what);
    auto* name = makeLabel(this, row.label, {}, what + QStringLiteral(" name"));
    auto* panel = new ResultPanel(this, row.panel, what, kPanelColumns);
    auto* unit = makeLabel(this, row.unit, {}, what + QStringLiteral(" unit"));
    grid->addWidget(name, gridRow, kName);
    grid->addWidget(panel, gridRow, kValue);
    grid->addWidget(unit, gridRow, kUnit);
    outputs_.text(page_.*row.labelText, name);
    outputs_.text(page_.*row.panelText, panel);
    outputs_.text(page_.*row.unitText, unit);
    ++gridRow;
  }
  // gridRow is 7 here, after rows 3 to 6: an empty row that takes the spare height, so the rows
  // above stay together.
  grid->setRowStretch(gridRow, 1);
  // The edit shares the panels' column, and their width.
  findChild<ResultPanel*>()->shareWidthWith(*LogLinInput);
  // Equal stretch on both sides keeps the controls centred when the page is wider than they need.
  grid->setColumnStretch(kLeftMargin, 1);
  grid->setColumnStretch(kRightMargin, 1);
  fitGridToFont();

  outputs_.text(page_.LLUnit, llUnit);
  outputs_.hint(page_.LogLinInputHint, LogLinInput);
  outputs_.text(page_.Refl2Err.Caption, refl2Err);

  setTabOrder(LogLinInput, InputUnits);

  // Connected after the widgets have their first texts and items, so filling them runs no
  // conversion.
  auto run = [this] { LogLinInputChange(); };
  connect(LogLinInput, &QLineEdit::textChanged, this, run);
  connect(LogLinInput, &ExitEdit::exited, this, run);
  connect(InputUnits, &QComboBox::activated, this, run);
  connect(InputUnits, &DropDownList::exited, this, run);
  // activated comes from the user's choice alone, while currentIndexChanged also follows
  // setCurrentIndex. An item set by the program therefore reaches page_ here without a conversion.
  connect(InputUnits, &QComboBox::currentIndexChanged, this,
          [this](int index) { page_.InputUnits = index; });
}

void LogLinView::LogLinInputChange() {
  runGuarded(window(), [this] { runLogLinInputChange(); });
}

void LogLinView::runLogLinInputChange() {
  // Both inputs are read afresh, whichever signal led here. With no item selected the index is -1:
  // LogLinPage then clears the error and returns, and the result texts stay as they were.
  page_.LogLinInput = LogLinInput->text().toStdString();
  page_.InputUnits = InputUnits->currentIndex();
  outputs_.runThenCopy([this] { page_.LogLinInputChange(); });
}

}  // namespace sparvik
