#include "app/Panels.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "app/LabelAccessible.h"
#include "settings/Settings.h"
#include "ui/Looks.h"

namespace sparvik {

namespace {

constexpr int kFieldColumns = 10;  // FormatResult pads every result to ten characters
constexpr int kMostDecimals = 18;  // more decimals count as 18
constexpr int kSignAndDigits = 6;  // a sign, four digits before the point, the point
constexpr int kCursorRoom = 2;     // QLineEdit scrolls unless the text leaves room for a cursor
const QChar kCutMark(0x2026);      // the horizontal ellipsis
// What results are written with, the only characters the panel paints itself.
constexpr char kResultCharacters[] = " +-.0123456789Ee";

bool resultCharacters(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x7f || std::strchr(kResultCharacters, c.toLatin1()) == nullptr) return false;
  return true;
}

// The same options as QLineEdit's line control lays its text out with.
void layOutLine(QTextLayout& layout, const QString& text, const QFont& font) {
  layout.setText(text);
  layout.setFont(font);
  layout.setCacheEnabled(true);
  QTextOption option = layout.textOption();
  option.setTextDirection(Qt::LeftToRight);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
}

// How a font sets the result characters, found once per font and resolution by laying out a
// text holding every pair of them as QLineEdit would: each character one glyph of one face,
// every glyph one advance on from the last, the same glyph whatever its neighbours. Where that
// holds, a result's glyphs and places follow from its characters without shaping it again.
struct ResultGlyphs {
  bool usable = false;
  QRawFont face;
  quint32 glyph[128] = {};
  qreal advance = 0;
  qreal baseline = 0;  // from the line's top
  int ascent = 0;      // the line's, rounded as QLineEdit rounds it
};

struct KnownResultGlyphs {
  QFont font;
  int dpi;
  ResultGlyphs glyphs;
};

const ResultGlyphs& resultGlyphs(const QFont& font, int dpi) {
  // One or two in a program (the screens' resolutions); a hash would set aside room for dozens of
  // these half-kilobyte tables at its first insertion.
  static auto* const known = new std::vector<std::unique_ptr<KnownResultGlyphs>>;  // never freed
  for (const auto& entry : *known)
    if (entry->dpi == dpi && entry->font == font) return entry->glyphs;
  known->push_back(std::make_unique<KnownResultGlyphs>(KnownResultGlyphs{font, dpi, {}}));
  ResultGlyphs& glyphs = known->back()->glyphs;
  QString pairs;
  for (const char* a = kResultCharacters; *a != 0; ++a)
    for (const char* b = kResultCharacters; *b != 0; ++b)
      pairs.append(QLatin1Char(*a)).append(QLatin1Char(*b));
  QTextLayout layout;
  layOutLine(layout, pairs, font);
  const QList<QGlyphRun> runs = layout.glyphRuns();
  glyphs.ascent = qRound(layout.lineAt(0).ascent());
  bool even = runs.size() == 1 && runs[0].glyphIndexes().size() == pairs.size();
  if (even) {
    const QList<quint32> indexes = runs[0].glyphIndexes();
    const QList<QPointF> places = runs[0].positions();
    glyphs.face = runs[0].rawFont();
    glyphs.advance = places.size() > 1 ? places[1].x() - places[0].x() : 0;
    glyphs.baseline = places[0].y();
    bool seen[128] = {};
    for (qsizetype i = 0; even && i < pairs.size(); ++i) {
      const char16_t c = pairs.at(i).unicode();
      even = places[i].x() == i * glyphs.advance && places[i].y() == glyphs.baseline &&
             (!seen[c] || glyphs.glyph[c] == indexes[i]);
      seen[c] = true;
      glyphs.glyph[c] = indexes[i];
    }
  }
  // QLineEdit centres the taller of the font's line and the text's ink, which it measures on
  // every paint; no result character may reach beyond the line, so that it is always the line.
  const QFontMetricsF metrics(font);
  qreal top = 0;
  qreal bottom = 0;
  for (const char* c = kResultCharacters; *c != 0; ++c) {
    const QRectF ink = metrics.boundingRect(QLatin1Char(*c));
    top = std::min(top, ink.top());
    bottom = std::max(bottom, ink.bottom());
  }
  glyphs.usable = even && qRound(bottom - top) <= QFontMetrics(font).height();
  return glyphs;
}

// The bevel of a panel, one pixel wide: lowered, the top and left edges are in shadow and the
// bottom and right ones lit; raised, the other way round.
void drawBevel(QPainter& painter, const QRect& rect, const QColor& topLeft,
               const QColor& bottomRight) {
  // Filled rather than stroked: a line's pen lands between device pixels at a scale such as
  // 1.5 and may leave an edge out.
  const int w = rect.width();
  const int h = rect.height();
  painter.fillRect(QRect(rect.left(), rect.top(), w, 1), topLeft);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, h), topLeft);
  painter.fillRect(QRect(rect.left(), rect.bottom(), w, 1), bottomRight);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, h), bottomRight);
}

}  // namespace

QFont resultFont() {
  // Results are digits, signs and points: shaping them changes no glyph of a fixed-pitch font,
  // and QLineEdit would shape every new result to lay it out for its line.
  QFont font = fixedPitchFont();
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  return font;
}

int resultColumns(int pageColumns, int decimals) {
  const int field =
      decimals < 0
          ? kFieldColumns
          : std::max(kFieldColumns, std::min<int>(decimals, kMostDecimals) + kSignAndDigits);
  return std::max(pageColumns, field);
}

ResultPanel::ResultPanel(QWidget* parent, const char* name, const QString& accessibleName,
                         int pageColumns)
    : QLineEdit(parent), pageColumns_(pageColumns), decimals_(DecimalPlaces) {
  installLabelAccessibility();
  setObjectName(QLatin1String(name));
  setAccessibleName(accessibleName);
  setFont(resultFont());
  setReadOnly(true);
  // Out of the tab order, which belongs to the inputs; a click still selects and copies.
  setFocusPolicy(Qt::ClickFocus);
  // A selected result can be dragged into an input, as text is dragged out of most fields; Qt's
  // edits leave that off, and a press in the selection would only select again.
  setDragEnabled(true);
  setFrame(false);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setAutoFillBackground(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  followPalette();
}

void ResultPanel::followPalette() {
  QPalette colours = palette();
  const QColor background = panelBackground(*this);
  const QColor text = panelText(*this);
  colours.setColor(QPalette::Base, background);
  colours.setColor(QPalette::Window, background);
  colours.setColor(QPalette::Text, text);
  colours.setColor(QPalette::WindowText, text);
  // Setting a palette is itself a palette change; the second time round nothing differs.
  if (colours != palette()) setPalette(colours);
}

void ResultPanel::showResult(const QString& text) {
  setText(text);
  // setText leaves the cursor at the end. A result the panel holds whole shows from its start
  // all the same, and a cursor left there saves a screen reader a caret move there and back per
  // result and key; a longer one would scroll to its end.
  if (cursorPosition() != 0 && cut()) setCursorPosition(0);
}

void ResultPanel::followDecimals(int decimals) {
  if (decimals == decimals_) return;
  const int before = columns();
  decimals_ = decimals;
  if (columns() == before) return;
  updateGeometry();
  for (QWidget* edit : widthSharers_) edit->setFixedWidth(widthFor(columns()));
}

void ResultPanel::shareWidthWith(QWidget& edit) {
  widthSharers_.push_back(&edit);
  edit.setFixedWidth(widthFor(columns()));
}

int ResultPanel::widthFor(int columns) const {
  ensurePolished();  // a style may set the font when it polishes; measure in that one
  const int text = fixedTextWidth(*this, QString(columns, QLatin1Char('0')));
  const QMargins margins = textMargins();
  return text + 2 * kLineEditMargin + kCursorRoom + margins.left() + margins.right();
}

QSize ResultPanel::sizeHint() const {
  return {widthFor(columns()), QLineEdit::sizeHint().height()};
}

QSize ResultPanel::minimumSizeHint() const { return sizeHint(); }

QRect ResultPanel::textArea() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  return textAreaIn(style()->subElementRect(QStyle::SE_LineEditContents, &option, this));
}

QRect ResultPanel::textAreaIn(const QRect& contents) const {
  const QMargins margins = textMargins();
  return contents.adjusted(kLineEditMargin + margins.left(), 0, -kLineEditMargin - margins.right(),
                           0);
}

QRect ResultPanel::characterPlace(int offset) const {
  const QString shown = text();
  if (offset < 0 || offset >= shown.size()) return {};
  // The line as both paintings place it: in the text area, vertically centred.
  const QMargins margins = textMargins();
  const QRect area = textArea().adjusted(0, margins.top(), 0, -margins.bottom());
  const QFontMetrics metrics = fontMetrics();
  const int top = area.y() + (area.height() - metrics.height() + 1) / 2;
  return {area.x() + metrics.horizontalAdvance(shown.left(offset)), top,
          metrics.horizontalAdvance(shown.at(offset)), metrics.height()};
}

bool ResultPanel::cutIn(const QRect& area) const {
  layOut();
  return std::ceil(laidWidth_) + kCursorRoom > area.width();
}

void ResultPanel::layOut() const {
  const QString shown = text();
  if (shown == laidText_ && font() == laidFont_ && logicalDpiY() == laidDpi_) return;
  laidText_ = shown;
  laidFont_ = font();
  laidDpi_ = logicalDpiY();
  const ResultGlyphs& glyphs = resultGlyphs(laidFont_, laidDpi_);
  laidExactly_ = glyphs.usable && resultCharacters(shown);
  if (!laidExactly_) {
    // Qt paints it; the width for the cut mark is taken as its line control lays the text out.
    QTextLayout layout;
    layOutLine(layout, shown, laidFont_);
    laidWidth_ = layout.lineAt(0).naturalTextWidth();
    return;
  }
  QList<quint32> indexes(shown.size());
  QList<QPointF> places(shown.size());
  for (qsizetype i = 0; i < shown.size(); ++i) {
    indexes[i] = glyphs.glyph[shown.at(i).unicode()];
    places[i] = QPointF(i * glyphs.advance, glyphs.baseline);
  }
  laidGlyphs_.setRawFont(glyphs.face);
  laidGlyphs_.setGlyphIndexes(indexes);
  laidGlyphs_.setPositions(places);
  laidWidth_ = shown.size() * glyphs.advance;
  laidAscent_ = glyphs.ascent;
}

bool ResultPanel::cut() const { return cutIn(textArea()); }

void ResultPanel::setPaintedByQt(bool qt) {
  paintedByQt_ = qt;
  update();
}

bool ResultPanel::atRest() const {
  // Focused or selecting, the user scrolls, selects and sees the cursor. A cursor moved off the
  // start without the focus (left for a menu or another window) scrolls too, unless the panel
  // holds the whole text.
  return !hasFocus() && !hasSelectedText() && (cursorPosition() == 0 || !cut());
}

bool ResultPanel::paintsItself() const {
  if (paintedByQt_ || qtScrolled_ || !atRest()) return false;
  // What QLineEdit paints otherwise than a left-justified line of plain text.
  if (layoutDirection() != Qt::LeftToRight || alignment() != (Qt::AlignLeft | Qt::AlignVCenter) ||
      echoMode() != QLineEdit::Normal || !inputMask().isEmpty() || !actions().isEmpty() ||
      (!placeholderText().isEmpty() && text().isEmpty()) || testAttribute(Qt::WA_StyleSheet))
    return false;
  layOut();
  return laidExactly_;
}

void ResultPanel::paintEvent(QPaintEvent* event) {
  if (!paintsItself()) {
    qtScrolled_ = !atRest();
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    paintEdges(painter, textArea());
    return;
  }
  // What QLineEdit::paintEvent draws for it: the style's panel, then the line, clipped to the
  // contents, vertically centred, from its start.
  QPainter painter(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  const QRect clip = contents.marginsRemoved(textMargins());
  painter.setClipRect(clip);
  const QFontMetrics metrics = fontMetrics();
  const int top = clip.y() + (clip.height() - metrics.height() + 1) / 2;
  const QPoint at(clip.x() + kLineEditMargin, top - (laidAscent_ - metrics.ascent()));
  painter.setPen(palette().text().color());
  if (!laidText_.isEmpty()) painter.drawGlyphRun(at, laidGlyphs_);
  painter.setClipping(false);
  paintEdges(painter, textAreaIn(contents));
}

void ResultPanel::paintEdges(QPainter& painter, const QRect& area) const {
  const QPalette& colours = palette();
  // Focused (after a click), the edge shows it, as the style's edits do.
  if (hasFocus())
    drawBevel(painter, rect(), colours.color(QPalette::Highlight),
              colours.color(QPalette::Highlight));
  else
    drawBevel(painter, rect(), bevelShadow(*this), bevelLit(*this));
  // Unfocused the panel shows the start of its text; where that is cut, say so. Focused, the
  // user is scrolling and selecting through it, and the mark would hide what they reach.
  if (hasFocus() || !cutIn(area)) return;
  const QFontMetrics metrics(font());
  const int markWidth = metrics.horizontalAdvance(kCutMark) + kLineEditMargin;
  const QRect mark(area.right() + 1 - markWidth, 1, markWidth + kLineEditMargin - 1, height() - 2);
  painter.fillRect(mark, colours.color(QPalette::Base));
  painter.setPen(colours.color(QPalette::Text));
  painter.drawText(mark, Qt::AlignRight | Qt::AlignVCenter, QString(kCutMark));
}

void ResultPanel::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Left for another control, the panel shows its start again, as it did before the click. A
  // context menu or another window leaves the selection to copy from.
  if (leavesControl(*event)) setCursorPosition(0);
}

void ResultPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  // A word would stop at the point or the exponent's sign: a double click takes the number.
  selectNumber();
}

void ResultPanel::contextMenuEvent(QContextMenuEvent* event) {
  // A right click on a result is asking to copy it: with nothing selected, Copy would be grey.
  if (!hasSelectedText()) selectNumber();
  QLineEdit::contextMenuEvent(event);
}

void ResultPanel::selectNumber() {
  const QString shown = text();
  qsizetype start = 0;
  while (start < shown.size() && shown.at(start) == QLatin1Char(' ')) ++start;
  setSelection(static_cast<int>(start), static_cast<int>(shown.size() - start));
}

void ResultPanel::changeEvent(QEvent* event) {
  if (coloursMayChange(*event)) followPalette();
  if (event->type() == QEvent::FontChange) updateGeometry();
  QLineEdit::changeEvent(event);
}

void fitResultPanels(QWidget& root, int decimals) {
  for (ResultPanel* panel : root.findChildren<ResultPanel*>()) panel->followDecimals(decimals);
}

void followPaletteUnder(QWidget& root) {
  for (TitleLabel* title : root.findChildren<TitleLabel*>()) title->followPalette();
  for (ResultPanel* panel : root.findChildren<ResultPanel*>()) panel->followPalette();
  for (ErrorPanelLabel* panel : root.findChildren<ErrorPanelLabel*>()) panel->followPalette();
}

ErrorPanelLabel::ErrorPanelLabel(QWidget* parent, const char* name) : PlainLabel(parent) {
  installLabelAccessibility();
  setObjectName(QLatin1String(name));
  setAccessibleName(QStringLiteral("Error message"));
  setToolTip(QStringLiteral("Error Message Panel"));
  // The bevel is drawn only while a message shows; its room is kept, so nothing moves.
  setFrameStyle(QFrame::NoFrame);
  setContentsMargins(1, 1, 1, 1);
  setMargin(2);
  setAlignment(Qt::AlignCenter);
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  followPalette();
}

void ErrorPanelLabel::followPalette() {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, errorColour(*this));
  if (colours != palette()) setPalette(colours);
}

void ErrorPanelLabel::showMessage(const QString& message) {
  if (message == text()) return;
  const QString before = text();
  setText(message);
  update();  // the bevel comes and goes with the message
  QAccessibleTextUpdateEvent changed(this, 0, before, message);
  QAccessible::updateAccessibility(&changed);
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  if (QAccessible::isActive()) announceErrorPanel(*this);
}

void ErrorPanelLabel::paintEvent(QPaintEvent* event) {
  PlainLabel::paintEvent(event);
  if (text().isEmpty()) return;
  QPainter painter(this);
  drawBevel(painter, rect(), bevelLit(*this), bevelShadow(*this));
}

void ErrorPanelLabel::changeEvent(QEvent* event) {
  if (coloursMayChange(*event)) followPalette();
  if (event->type() == QEvent::FontChange) messageWidth_ = -1;
  PlainLabel::changeEvent(event);
}

QSize ErrorPanelLabel::minimumSizeHint() const {
  ensurePolished();  // a style may set the font when it polishes; measure in that one
  if (messageWidth_ < 0)
    messageWidth_ =
        fixedTextWidth(*this, QStringLiteral("Math Error")) + 2 * fontMetrics().averageCharWidth();
  // Wide enough for "Math Error" whatever shows; a longer message widens it (the text's hint).
  const QSize text = PlainLabel::minimumSizeHint();
  const QMargins around = contentsMargins();
  const int frame = 2 * margin() + around.left() + around.right();
  return {std::max(text.width(), messageWidth_ + frame),
          std::max(text.height(), fontMetrics().height() + frame) + 4};
}

QSize ErrorPanelLabel::sizeHint() const { return minimumSizeHint(); }

}  // namespace sparvik
