#include "app/Widgets.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPicture>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/EditInput.h"
#include "app/LabelAccessible.h"
#include "app/Panels.h"
#include "app/TextRules.h"
#include "ui/FixedFont.h"
#include "ui/Looks.h"

namespace sparvik {

QFont fixedPitchFont() {
  // Asked for by every panel; matching a font is not free, so it is done once. Never freed: a
  // font must not outlive the application object's font cache at exit.
  static const QFont* const font = new QFont(systemFixedPitchFont());
  return *font;
}

namespace {
// A font compares equal at any resolution, so the screen's is part of the key.
struct MeasuredText {
  QFont font;
  int dpiX;
  int dpiY;
  QString text;
  bool operator==(const MeasuredText&) const = default;
};

size_t qHash(const MeasuredText& key, size_t seed = 0) {
  return qHashMulti(seed, key.font, key.dpiX, key.dpiY, key.text);
}
}  // namespace

int fixedTextWidth(const QWidget& widget, const QString& text) {
  // Never freed, as the fixed-pitch font: the program's few texts and fonts keep it small.
  static auto* const widths = new QHash<MeasuredText, int>;
  const MeasuredText key{widget.font(), widget.logicalDpiX(), widget.logicalDpiY(), text};
  auto known = widths->constFind(key);
  if (known != widths->constEnd()) return *known;
  // Rounded up, never to the nearest: a face whose advance is 9.02 pixels lays ten digits out
  // in 90.2, and a panel 90 wide would cut the last of them.
  const int width =
      static_cast<int>(std::ceil(QFontMetricsF(widget.font(), &widget).horizontalAdvance(text)));
  widths->insert(key, width);
  return width;
}

void PlainLabel::setLiteralText(const QString& text) {
  // Set first: QLabel then takes the text as it is, without looking it over for markup, and
  // start-up never pages in Qt's rich-text code for the pages' captions.
  setTextFormat(Qt::PlainText);
  setText(text);
}

PlainLabel::Measured PlainLabel::measureNow() const {
  return {text(), margin(), indent(), alignment(), contentsMargins(), minimumSize()};
}

bool PlainLabel::oneLineOfPlainText() const {
  if (wordWrap() || !pixmap().isNull() || !picture().isNull() || movie() != nullptr) return false;
  // Selectable text is laid out by a text control of its own.
  if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
    return false;
  const QString shown = text();
  // An empty label may never have been a text label at all, which QLabel measures otherwise.
  if (shown.isEmpty() || shown.contains(QLatin1Char('\n'))) return false;
  // A mnemonic changes what is measured; QLabel knows how.
  if (buddy() != nullptr && shown.contains(QLatin1Char('&'))) return false;
  return textFormat() == Qt::PlainText ||
         (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
}

QSize PlainLabel::minimumSizeHint() const {
  ensurePolished();
  if (!oneLineOfPlainText()) {
    measured_.reset();
    return QLabel::minimumSizeHint();
  }
  Measured now = measureNow();
  if (measured_ == now) return hint_;
  // As QLabel measures a line of plain text (QLabelPrivate::sizeForWidth), once: without word
  // wrap the width offered changes nothing, so its three layouts give the same size.
  const QFontMetrics metrics = fontMetrics();
  int horizontal = 2 * now.margin;
  int vertical = horizontal;
  const Qt::Alignment align = QStyle::visualAlignment(
      now.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, now.alignment);
  int indent = now.indent;
  if (indent < 0 && frameWidth() != 0)
    indent = metrics.horizontalAdvance(QLatin1Char('x')) - 2 * now.margin;
  if (indent > 0) {
    if (align & (Qt::AlignLeft | Qt::AlignRight)) horizontal += indent;
    if (align & (Qt::AlignTop | Qt::AlignBottom)) vertical += indent;
  }
  const int sides = now.contents.left() + now.contents.right();
  // QLabel always expands tabs; the centring flags only move the text, not its size.
  const int flags =
      static_cast<int>(align & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
  const QRect text = metrics.boundingRect(0, 0, 2000 - horizontal - sides, 2000, flags, now.text);
  hint_ = QSize(text.width() + horizontal + sides,
                text.height() + vertical + now.contents.top() + now.contents.bottom())
              .expandedTo(now.minimum);
  measured_ = std::move(now);
  return hint_;
}

QSize PlainLabel::sizeHint() const {
  if (!oneLineOfPlainText()) return QLabel::sizeHint();
  return PlainLabel::minimumSizeHint();
}

void PlainLabel::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
      measured_.reset();
      break;
    default:
      break;
  }
  QLabel::changeEvent(event);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text,
                  const QString& accessibleName) {
  installLabelAccessibility();
  return nameLabel(new PlainLabel(parent), name, text, accessibleName);
}

QLabel* nameLabel(PlainLabel* label, const char* name, const QString& text,
                  const QString& accessibleName) {
  label->setLiteralText(text);
  label->setObjectName(QLatin1String(name));
  label->setAccessibleName(accessibleName.isEmpty() ? text : accessibleName);
  return label;
}

TitleLabel::TitleLabel(QWidget* parent, const char* name, const QString& text)
    : PlainLabel(parent) {
  setLiteralText(text);
  installLabelAccessibility();
  setObjectName(QLatin1String(name));
  setAccessibleName(text);
  setAlignment(Qt::AlignCenter);
  followFont();
  followPalette();
}

void TitleLabel::followFont() {
  // Twice the general font, so the title keeps its weight against whatever the desktop uses;
  // worked out again from the font round it when that changes, or a desktop font made larger
  // would leave the title at the old size.
  QFont big = parentWidget() != nullptr ? parentWidget()->font() : QApplication::font(this);
  if (big.pointSizeF() > 0)
    big.setPointSizeF(big.pointSizeF() * 2);
  else
    big.setPixelSize(big.pixelSize() * 2);
  big.setBold(true);
  // Setting a font is itself a font change; the second time round nothing differs.
  if (big != font() || big.resolveMask() != font().resolveMask()) setFont(big);
}

void TitleLabel::followPalette() {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, titleColour(*this));
  // Setting a palette is itself a palette change; the second time round nothing differs.
  if (colours != palette()) setPalette(colours);
}

void TitleLabel::changeEvent(QEvent* event) {
  if (coloursMayChange(*event)) followPalette();
  if (event->type() == QEvent::FontChange) followFont();
  PlainLabel::changeEvent(event);
}

void fitTitles(QWidget& root) {
  for (TitleLabel* title : root.findChildren<TitleLabel*>()) title->followFont();
}

namespace {
bool quietFocus = false;  // set while the program moves the focus, or a page turns
}  // namespace

void focusQuietly(QWidget* control) {
  const bool was = std::exchange(quietFocus, true);
  control->setFocus(Qt::OtherFocusReason);
  quietFocus = was;
}

Notebook::Notebook(QWidget* parent) : QTabWidget(parent) {
  auto* bar = new QTabBar(this);
  // Every way of turning a page (a click, Ctrl+Tab, the program) goes through the bar's signal;
  // the notebook's own slot, connected in between, turns the page.
  connect(bar, &QTabBar::currentChanged, this, [] { quietFocus = true; });
  setTabBar(bar);
  connect(bar, &QTabBar::currentChanged, this, [] { quietFocus = false; });
}

int pageTurn(const QKeyEvent& event) {
  // The keypad's PgDn and PgUp (without Num Lock) count as well.
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return 0;
  switch (event.key()) {
    case Qt::Key_PageDown:
      return 1;
    case Qt::Key_PageUp:
      return -1;
    default:
      return 0;
  }
}

void Notebook::keyPressEvent(QKeyEvent* event) {
  const int turn = pageTurn(*event);
  if (turn == 0 || count() < 2) {
    QTabWidget::keyPressEvent(event);
    return;
  }
  // Round the pages, as Ctrl+Tab goes.
  setCurrentIndex((currentIndex() + turn + count()) % count());
  event->accept();
}

bool leavesControl(const QFocusEvent& event) {
  switch (event.reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::MenuBarFocusReason:
      return false;
    default:
      return true;
  }
}

namespace {
// Room as wide as a widget wants, asked again whenever the layout is: a width taken once would
// stay the old one after a font or style change.
class SpaceAsWideAs : public QSpacerItem {
 public:
  explicit SpaceAsWideAs(const QWidget& widget)
      : QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), widget_(widget) {}
  QSize sizeHint() const override { return {widget_.sizeHint().width(), 0}; }
  QSize minimumSize() const override { return sizeHint(); }
  QSize maximumSize() const override { return {sizeHint().width(), QLAYOUTSIZE_MAX}; }

 private:
  const QWidget& widget_;
};
}  // namespace

ErrorPanelLabel* addTitleRow(QGridLayout* grid, int columns, const char* panelName,
                             const char* titleName, const QString& title) {
  QWidget* page = grid->parentWidget();
  auto* row = new QHBoxLayout;
  auto* panel = new ErrorPanelLabel(page, panelName);
  row->addWidget(panel);
  row->addStretch();
  row->addWidget(new TitleLabel(page, titleName, title));
  row->addStretch();
  // The page deletes its layout, and this item with it, before its controls.
  row->addItem(new SpaceAsWideAs(*panel));
  grid->addLayout(row, 0, 0, 1, columns);
  return panel;
}

namespace {
// A pasted or dropped text as it goes in: cleaned on its own, the cursor just after it.
QString cleanedInsertion(QString text) {
  int end = static_cast<int>(text.size());
  cleanInserted(text, end);
  return text;
}
}  // namespace

ExitEdit::ExitEdit(QWidget* parent, const char* name, const QString& accessibleName)
    : QLineEdit(parent) {
  setObjectName(QLatin1String(name));
  setAccessibleName(accessibleName);
  setMaxLength(static_cast<int>(kMaxTextLength));
  setValidator(new InsertedTextCleaner(this));
}

void ExitEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!quietFocus && leavesControl(*event)) Q_EMIT entered();
}

void ExitEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!quietFocus && leavesControl(*event)) Q_EMIT exited();
}

void ExitEdit::keyPressEvent(QKeyEvent* event) {
  // The key is looked at first, so typing does not search the paste key bindings.
  const int key = event->key();
  if ((key == Qt::Key_V || key == Qt::Key_Insert || key == Qt::Key_Paste || key == Qt::Key_F18) &&
      event->matches(QKeySequence::Paste)) {
    pasteCleaned(QClipboard::Clipboard);
    event->accept();
    return;
  }
  if (!keypadDecimal(*event)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), QStringLiteral("."),
                  event->isAutoRepeat(), static_cast<quint16>(event->count()));
  QLineEdit::keyPressEvent(&point);
  event->setAccepted(point.isAccepted());
}

void ExitEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Qt's item, found by the caption Qt gives it (translated the same way).
  const QString caption = QLineEdit::tr("&Paste");
  for (QAction* item : menu->actions()) {
    if (!item->text().startsWith(caption)) continue;
    item->disconnect(this);
    connect(item, &QAction::triggered, this, [this] { pasteCleaned(QClipboard::Clipboard); });
  }
  menu->popup(event->globalPos());
}

void ExitEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection on X11, as QLineEdit does; the rest of QLineEdit's
  // handling of the release (the input method's click, the software keyboard) still runs, on
  // the release without its button, so that it pastes nothing itself.
  if (event->button() != Qt::MiddleButton || isReadOnly() ||
      !QGuiApplication::clipboard()->supportsSelection()) {
    QLineEdit::mouseReleaseEvent(event);
    return;
  }
  QMouseEvent released(event->type(), event->position(), event->scenePosition(),
                       event->globalPosition(), Qt::NoButton, event->buttons(), event->modifiers(),
                       event->pointingDevice());
  QLineEdit::mouseReleaseEvent(&released);
  // A click in the text being composed belongs to the input method, and pastes nothing.
  if (!inComposition(event->position().toPoint())) {
    deselect();
    pasteCleaned(QClipboard::Selection);
  }
  event->accept();
}

void ExitEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  // A word would stop at the point or the exponent's sign, and typing over it would leave the
  // rest of the number: a double click takes the number, up to the blanks around it.
  if (event->button() != Qt::LeftButton || !hasSelectedText()) return;
  const QString shown = text();
  const auto blank = [&shown](qsizetype at) { return shown.at(at) == QLatin1Char(' '); };
  qsizetype start = selectionStart();
  if (blank(start)) return;
  qsizetype end = start + selectedText().size();
  while (start > 0 && !blank(start - 1)) --start;
  while (end < shown.size() && !blank(end)) ++end;
  setSelection(static_cast<int>(start), static_cast<int>(end - start));
}

void ExitEdit::dropEvent(QDropEvent* event) {
  const QMimeData* dropped = event->mimeData();
  if (isReadOnly() || dropped == nullptr || !dropped->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  // A drop is put in as a paste is: cleaned before it goes in, a step of its own in the undo.
  const QString given = dropped->text();
  const QString text = cleanedInsertion(given);
  closeUndoStep();
  if (text == given) {
    QLineEdit::dropEvent(event);
  } else {
    QMimeData cleaned;
    cleaned.setText(text);
    QDropEvent drop(event->position(), event->possibleActions(), &cleaned, event->buttons(),
                    event->modifiers(), event->type());
    drop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&drop);
    if (drop.isAccepted())
      event->acceptProposedAction();
    else
      event->ignore();
  }
  closeUndoStep();
}

void ExitEdit::inputMethodEvent(QInputMethodEvent* event) {
  QLineEdit::inputMethodEvent(event);
  composing_ = static_cast<int>(event->preeditString().size());
}

bool ExitEdit::inComposition(const QPoint& at) {
  if (composing_ == 0) return false;
  // Measured as QLineEdit measures it: from the cursor, where the composed text stands.
  const int into = cursorPositionAt(at) - cursorPosition();
  return into >= 0 && into <= composing_;
}

void ExitEdit::pasteCleaned(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString text = cleanedInsertion(QGuiApplication::clipboard()->text(mode));
  // Qt's edit closes an undo step where its cursor moves, and its own paste is a step of its own:
  // this one is too, apart from what was typed before it and what is typed after it.
  closeUndoStep();
  insert(text);
  closeUndoStep();
}

void ExitEdit::closeUndoStep() {
  // A selection is replaced as a step of its own anyway, and moving the cursor would drop it.
  if (hasSelectedText() || text().isEmpty()) return;
  const int at = cursorPosition();
  setCursorPosition(at > 0 ? at - 1 : at + 1);
  setCursorPosition(at);
}

DropDownList::DropDownList(QWidget* parent, const char* name, const QString& accessibleName)
    : QComboBox(parent) {
  setObjectName(QLatin1String(name));
  setAccessibleName(accessibleName);
  setEditable(false);
  // Qt's lists take the focus from the wheel, which would run the exit event of the input the
  // user is typing in.
  setFocusPolicy(Qt::StrongFocus);
}

void DropDownList::setItems(std::span<const std::string_view> items, int current) {
  // One insertion into the list's model, not one per item.
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(items.size()));
  for (std::string_view item : items)
    texts.append(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
  addItems(texts);
  setCurrentIndex(current);
}

void DropDownList::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (!quietFocus && leavesControl(*event)) Q_EMIT exited();
}

void DropDownList::keyPressEvent(QKeyEvent* event) {
  // The list would take Ctrl+PgDn as PgDn and choose another item, and Ctrl+Tab's tab as a letter
  // to search its items for: both turn the page.
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (pageTurn(*event) != 0 || (tab && (event->modifiers() & Qt::ControlModifier))) {
    event->ignore();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void DropDownList::wheelEvent(QWheelEvent* event) {
  // Left to the parents, the wheel scrolls the page under the pointer.
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

void DropDownList::changeEvent(QEvent* event) {
  QComboBox::changeEvent(event);
  // QComboBox forgets its preferred size on a new font but keeps its smallest one, so a larger
  // font would leave the list too narrow for its items and a smaller one too wide. A style
  // change makes it forget both.
  if (event->type() == QEvent::FontChange) {
    QEvent forget(QEvent::StyleChange);
    QComboBox::changeEvent(&forget);
    updateGeometry();
  }
}

void OutputBinding::text(const std::string& source, QWidget* widget) {
  rows_.push_back({&source, widget, false, source});
  show(rows_.back());
}

void OutputBinding::hint(const std::string& source, QWidget* widget) {
  rows_.push_back({&source, widget, true, source});
  show(rows_.back());
}

void OutputBinding::copy() {
  for (Row& row : rows_) {
    if (*row.source == row.shown) continue;
    row.shown = *row.source;
    show(row);
  }
}

void OutputBinding::show(const Row& row) {
  const QString text = QString::fromStdString(row.shown);
  if (row.hint)
    row.widget->setToolTip(text);
  else if (auto* panel = qobject_cast<ResultPanel*>(row.widget))
    panel->showResult(text);
  else if (auto* error = qobject_cast<ErrorPanelLabel*>(row.widget))
    error->showMessage(text);
  else {
    static_cast<QLabel*>(row.widget)->setText(text);
    // A screen reader reads a named label's text with its name.
    QAccessibleEvent named(row.widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
}

}  // namespace sparvik
