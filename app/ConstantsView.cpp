#include "app/ConstantsView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "app/Constants.h"
#include "app/Panels.h"

namespace sparvik {

namespace {
// The table takes Ctrl+PgDn as PgDn; the notebook turns the page with it. A right click on a
// line offers to copy it, as Ctrl+C does and as the result panels' menu does.
class ConstantsListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (pageTurn(*event) != 0) {
      event->ignore();
      return;
    }
    QListWidget::keyPressEvent(event);
  }

  // The table is English text in columns of a fixed-pitch font: in a right-to-left layout too
  // each line reads left to right from the left edge, or the columns no longer line up and a
  // closing bracket at a line's end jumps to its start.
  void initViewItemOption(QStyleOptionViewItem* option) const override {
    QListWidget::initViewItemOption(option);
    option->direction = Qt::LeftToRight;
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    const bool key = event->reason() == QContextMenuEvent::Keyboard;
    QListWidgetItem* line =
        key ? currentItem() : itemAt(viewport()->mapFromGlobal(event->globalPos()));
    if (line == nullptr) return;
    setCurrentItem(line);
    QPoint at = event->globalPos();
    if (key) {
      // The Menu key is given the current line's place, which the wheel or the scroll bar may
      // have taken out of view: the menu would open away from the table, on a line not shown.
      scrollToItem(line);
      at = viewport()->mapToGlobal(visualItemRect(line).center());
    }
    // Shown and closed as the panels' menu is, in their words, which are Qt's line edit's.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy =
        menu->addAction(QCoreApplication::translate("QLineEdit", "&Copy") + QLatin1Char('\t') +
                        QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
    copy->setObjectName(QStringLiteral("copyLine"));
    const QString text = line->text();
    connect(copy, &QAction::triggered, this,
            [text] { QGuiApplication::clipboard()->setText(text); });
    menu->popup(at);
  }
};
}  // namespace

ConstantsView::ConstantsView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ConstantsView"));
  setAccessibleName(QStringLiteral("Fundamental Constants"));
  buildControls();
}

void ConstantsView::buildControls() {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new TitleLabel(this, "Label24", QStringLiteral("Fundamental Constants")), 0, 0);

  ConstantsListBox = new ConstantsListWidget(this);
  ConstantsListBox->setObjectName(QStringLiteral("ConstantsList"));
  ConstantsListBox->setAccessibleName(QStringLiteral("Fundamental constants"));
  ConstantsListBox->setFont(fixedPitchFont());
  ConstantsListBox->setSortingEnabled(false);
  ConstantsListBox->setUniformItemSizes(true);
  ConstantsListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Handed over as one list: the model inserts its rows once instead of once per line.
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(sparvik::ConstantsList.size()));
  int longest = 0;
  for (const std::string& line : sparvik::ConstantsList) {
    lines.append(QString::fromStdString(line));
    longest = std::max(longest, static_cast<int>(line.size()));
  }
  ConstantsListBox->addItems(lines);
  // Wide enough that every line shows whole beside the scroll bar; the columns of the table
  // only line up when nothing is cut. Measured in the unshaped twin of the list's font: digits of
  // a fixed-pitch face are as wide either way, and the list's own font would have HarfBuzz copy
  // the face's layout tables at start-up for a page not shown yet.
  const QFontMetrics metrics(resultFont());
  const int textWidth = metrics.horizontalAdvance(QString(longest, QLatin1Char('0')));
  ConstantsListBox->setMinimumWidth(textWidth + 2 * ConstantsListBox->frameWidth() +
                                    ConstantsListBox->verticalScrollBar()->sizeHint().width() +
                                    4 * metrics.averageCharWidth());
  ConstantsListBox->setMinimumHeight(8 * metrics.lineSpacing());
  grid->addWidget(ConstantsListBox, 1, 0);
  grid->setRowStretch(1, 1);
}

std::vector<std::string> ConstantsView::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(ConstantsListBox->count()));
  for (int row = 0; row < ConstantsListBox->count(); ++row)
    lines.push_back(ConstantsListBox->item(row)->text().toStdString());
  return lines;
}

}  // namespace sparvik
