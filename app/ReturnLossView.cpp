#include "app/ReturnLossView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <algorithm>

#include "app/Panels.h"
#include "ui/Guarded.h"

namespace sparvik {

namespace {

// Columns of the page's grid, left to right, as the form places them.
enum Column {
  kLeftMargin,
  kParameter,  // row labels; the input edit
  kInputUnit,
  kNominal,
  kNominalUnit,
  kLower,
  kLowerUnit,
  kUpper,
  kUpperUnit,
  kRightMargin
};
constexpr int kPanelColumns = 10;  // the form's 90-pixel panels: the ten characters of a result

}  // namespace

ReturnLossView::ReturnLossView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ReturnLossView"));
  setAccessibleName(QStringLiteral("Return Loss Calculator"));
  buildControls();
}

void ReturnLossView::setInputNum(const QString& text) { InputNum->setText(text); }

void ReturnLossView::setCouplerDirect(const QString& text) { CouplerDirect->setText(text); }

void ReturnLossView::setParmChoice(int index) { ParmChoice->setCurrentIndex(index); }

void ReturnLossView::fitGridToFont() {
  // The input's unit comes and goes with the list; its column keeps its width meanwhile, so the
  // grid does not shift under the user.
  const QFontMetrics metrics = fontMetrics();
  static_cast<QGridLayout*>(layout())->setColumnMinimumWidth(
      kInputUnit, std::max(metrics.horizontalAdvance(QStringLiteral("dB")),
                           metrics.horizontalAdvance(QStringLiteral(": 1"))) +
                      metrics.averageCharWidth());
}

void ReturnLossView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange && layout() != nullptr) fitGridToFont();
  QWidget::changeEvent(event);
}

void ReturnLossView::buildControls() {
  auto* grid = new QGridLayout(this);
  ErrorPanelLabel* refl0Err = addTitleRow(grid, kRightMargin + 1, "Refl0Err", "Label5",
                                          QStringLiteral("Return Loss Calculator"));

  InputNum = new ExitEdit(this, "InputNum", QStringLiteral("Input value"));
  InputNum->setText(QString::fromStdString(page_.InputNum));
  auto* inputUnit = makeLabel(this, "InputUnit", {}, QStringLiteral("Input unit"));
  ParmChoice = new DropDownList(this, "ParmChoice", QStringLiteral("Input parameter"));
  ParmChoice->setItems(ParmChoiceItems, page_.ParmChoice);
  ParmChoice->setToolTip(QStringLiteral("Select Input Parameter"));
  // The unit beside the list names what the list chooses, for a screen reader.
  inputUnit->setBuddy(ParmChoice);
  auto* directivityLabel = makeLabel(this, "Label20", QStringLiteral("Coupler Directivity:"), {});
  // Named as its label reads: a reader that says both the label and the name says it once.
  CouplerDirect = new ExitEdit(this, "CouplerDirect", directivityLabel->text());
  CouplerDirect->setText(QString::fromStdString(page_.CouplerDirect));
  CouplerDirect->setToolTip(QStringLiteral("Enter Coupler Directivity"));
  directivityLabel->setBuddy(CouplerDirect);
  auto* label21 =
      makeLabel(this, "Label21", QStringLiteral("dB"), QStringLiteral("Directivity unit"));
  grid->addWidget(InputNum, 1, kParameter);
  grid->addWidget(inputUnit, 1, kInputUnit);
  grid->addWidget(ParmChoice, 1, kNominal, 1, 2);
  grid->addWidget(directivityLabel, 1, kLower, 1, 2);
  grid->addWidget(CouplerDirect, 1, kUpper);
  grid->addWidget(label21, 1, kUpperUnit);

  grid->addWidget(makeLabel(this, "Label6", QStringLiteral("Parameter"), {}), 2, kParameter, 1, 2);
  grid->addWidget(makeLabel(this, "Label7", QStringLiteral("Nominal"), {}), 2, kNominal,
                  Qt::AlignHCenter);
  grid->addWidget(makeLabel(this, "Label8", QStringLiteral("Lower Limit"), {}), 2, kLower,
                  Qt::AlignHCenter);
  grid->addWidget(makeLabel(this, "Label9", QStringLiteral("Upper Limit"), {}), 2, kUpper,
                  Qt::AlignHCenter);

  // One row per quantity: its label, the three panels and their unit labels.
  struct Row {
    const char* label;
    const char* caption;
    const char* panels[3];
    std::string ReturnLossPage::*fields[3];
    const char* units[3];
    const char* unit;
  };
  const Row rows[] = {
      {"Label3",
       "Return Loss",
       {"Ret_Loss", "RL_low", "RL_Upr"},
       {&ReturnLossPage::Ret_Loss, &ReturnLossPage::RL_low, &ReturnLossPage::RL_Upr},
       {"Label23", "Label25", "Label26"},
       "dB"},
      {"Label4",
       "Mismatch Loss",
       {"Mis_Loss", "ML_Low", "ML_Upr"},
       {&ReturnLossPage::Mis_Loss, &ReturnLossPage::ML_Low, &ReturnLossPage::ML_Upr},
       {"Label27", "Label28", "Label29"},
       "dB"},
      {"Label1",
       "Reflection Coefficient",
       {"Ref_Coef", "RC_Low", "RC_Upr"},
       {&ReturnLossPage::Ref_Coef, &ReturnLossPage::RC_Low, &ReturnLossPage::RC_Upr},
       {nullptr, nullptr, nullptr},
       nullptr},
      {"Label2",
       "Standing Wave Ratio",
       {"SWR_Nom", "SWR_Low", "SWR_Upr"},
       {&ReturnLossPage::SWR_Nom, &ReturnLossPage::SWR_Low, &ReturnLossPage::SWR_Upr},
       {"Label30", "Label31", "Label32"},
       ": 1"},
  };
  const char* columnNames[3] = {"nominal", "lower limit", "upper limit"};
  const int panelColumns[3] = {kNominal, kLower, kUpper};
  int gridRow = 3;
  ResultPanel* firstPanel = nullptr;
  for (const Row& row : rows) {
    const QString caption = QString::fromLatin1(row.caption);
    grid->addWidget(makeLabel(this, row.label, caption, {}), gridRow, kParameter, 1, 2);
    for (int i = 0; i < 3; ++i) {
      auto* panel = new ResultPanel(this, row.panels[i],
                                    caption + QStringLiteral(", ") + QLatin1String(columnNames[i]),
                                    kPanelColumns);
      grid->addWidget(panel, gridRow, panelColumns[i]);
      if (firstPanel == nullptr) firstPanel = panel;
      outputs_.text(page_.*row.fields[i], panel);
      if (row.units[i] != nullptr)
        grid->addWidget(makeLabel(this, row.units[i], QString::fromLatin1(row.unit),
                                  caption + QStringLiteral(" unit")),
                        gridRow, panelColumns[i] + 1);
    }
    ++gridRow;
  }
  grid->setRowStretch(gridRow, 1);
  // The edits are as wide as the form's panels; the directivity shares their last column.
  InputNum->setFixedWidth(firstPanel->pageWidth());
  firstPanel->shareWidthWith(*CouplerDirect);
  grid->setColumnStretch(kLeftMargin, 1);
  grid->setColumnStretch(kRightMargin, 1);
  fitGridToFont();

  outputs_.text(page_.InputUnit, inputUnit);
  outputs_.hint(page_.InputNumHint, InputNum);
  outputs_.text(page_.Refl0Err.Caption, refl0Err);

  setTabOrder(InputNum, ParmChoice);
  setTabOrder(ParmChoice, CouplerDirect);

  auto run = [this] { InputNumChange(); };
  connect(InputNum, &QLineEdit::textChanged, this, run);
  // The form's enter event: the focus coming to the edit from another control.
  connect(InputNum, &ExitEdit::entered, this, run);
  connect(InputNum, &ExitEdit::exited, this, run);
  connect(ParmChoice, &QComboBox::activated, this, run);
  connect(ParmChoice, &DropDownList::exited, this, run);
  // The model follows the list even when the program moves it, as the report reads the list.
  connect(ParmChoice, &QComboBox::currentIndexChanged, this,
          [this](int index) { page_.ParmChoice = index; });
  connect(CouplerDirect, &QLineEdit::textChanged, this, run);
  connect(CouplerDirect, &ExitEdit::exited, this, run);
}

void ReturnLossView::InputNumChange() {
  runGuarded(window(), [this] { runInputNumChange(); });
}

void ReturnLossView::runInputNumChange() {
  page_.InputNum = InputNum->text().toStdString();
  page_.CouplerDirect = CouplerDirect->text().toStdString();
  page_.ParmChoice = ParmChoice->currentIndex();
  outputs_.runThenCopy([this] { page_.InputNumChange(); });
}

}  // namespace sparvik
