// The pages' result panels and error panels.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QLineEdit>
#include <QString>
#include <vector>

#include "app/Widgets.h"

class QContextMenuEvent;
class QFocusEvent;
class QMouseEvent;
class QPaintEvent;

namespace sparvik {

// QLineEdit's own margin around its text, each side: the panels' painting and what a screen
// reader is told of a character's place both start from it.
inline constexpr int kLineEditMargin = 2;

// The result panels' font: the fixed-pitch one, which Qt need not shape for results.
QFont resultFont();

// How many characters a result panel holds: the page's own width, and never less than the text
// a result takes with `decimals` decimals when it is up to four digits before the point with a
// sign (so every value up to 9999 shows whole, the sentinel included). Results are padded to
// ten characters, so no panel holds fewer.
int resultColumns(int pageColumns, int decimals);

// A result panel: white and lowered, left-justified, fixed-pitch, read-only. Its width follows
// the decimal places, never its text, so writing a result never moves the page. A text longer
// than the panel is kept whole: it scrolls in the panel, copies whole, and shows a mark at the
// right edge where it is cut. It is not in the tab order, but a click selects in it and Ctrl+C
// or its context menu copies; screen readers read its text.
//
// Unfocused and without a selection, the panel paints itself: a result's glyphs and their places
// follow from its characters once the font's are known, where Qt's own painting would measure
// the text again on every paint, and the cut mark a third time. Its pixels are Qt's. Focused or
// selected, where scrolling, the selection and the cursor matter, and wherever its own painting
// could not be exact, Qt paints it.
class ResultPanel : public QLineEdit {
  Q_OBJECT

 public:
  ResultPanel(QWidget* parent, const char* name, const QString& accessibleName, int pageColumns);

  // Shows a result from its start, as a left-justified panel does.
  void showResult(const QString& text);
  // The width for results with that many decimals.
  void followDecimals(int decimals);
  int columns() const { return resultColumns(pageColumns_, decimals_); }
  // The width of the page's own panels.
  int pageWidth() const { return widthFor(pageColumns_); }
  // An edit in the panels' column: as wide as the panel, now and whenever the decimal places
  // widen it, so the edit's unit stays beside it. The edit lives as long as the panel (a page's
  // controls go together).
  void shareWidthWith(QWidget& edit);
  // More text than the panel shows: it scrolls, and the mark shows while it is not focused.
  bool cut() const;
  // Its colours worked out again from the application's palette.
  void followPalette();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Where a character of the text stands, in the panel's coordinates, as it is painted from the
  // start of the text: what a screen reader is told (a panel scrolled by the user is not
  // followed, as in Qt's own line edit interface). Empty outside the text.
  QRect characterPlace(int offset) const;

  // Leaves all painting to QLineEdit, as the panel's own painting is compared against.
  void setPaintedByQt(bool qt);
  // Whether the panel paints itself as things stand, or Qt does.
  bool paintsItself() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int widthFor(int columns) const;
  QRect textArea() const;
  // The text area within the style's contents rectangle.
  QRect textAreaIn(const QRect& contents) const;
  // More text than `area` (the text area) holds.
  bool cutIn(const QRect& area) const;
  // The text's glyphs, places and width as QLineEdit lays them out, redone only when the text,
  // font or resolution changed.
  void layOut() const;
  // Unfocused, without a selection, and showing the start of its text.
  bool atRest() const;
  // Selects the result without the blanks that pad it.
  void selectNumber();
  // The bevel and, unfocused and cut, the mark; `area` is textArea().
  void paintEdges(QPainter& painter, const QRect& area) const;

  int pageColumns_;
  int decimals_;
  std::vector<QWidget*> widthSharers_;
  bool paintedByQt_ = false;
  // Qt last painted the panel scrolled or selecting: its scroll, which a click is placed by, is
  // set again by its next painting at the start.
  bool qtScrolled_ = false;
  mutable QGlyphRun laidGlyphs_;
  mutable QString laidText_;
  mutable QFont laidFont_;
  mutable int laidDpi_ = 0;
  mutable qreal laidWidth_ = 0;       // the text's natural width
  mutable int laidAscent_ = 0;        // QLineEdit's rounded ascent of the line
  mutable bool laidExactly_ = false;  // only characters the panel's own painting draws exactly
};

// Makes every result panel under `root` follow a new number of decimal places.
void fitResultPanels(QWidget& root, int decimals);

// The colours of every title, result panel and error panel under `root` worked out again. Each
// sets roles of its palette itself, so a new application palette unlike the last only in those
// roles changes nothing they would be told of.
void followPaletteUnder(QWidget& root);

// The error panel: the message in red, on a raised panel while it shows; blank, it is flat and
// unseen. Sized for "Math Error" so the page does not move when the message comes and goes.
// Screen readers read the message it shows, or nothing.
class ErrorPanelLabel : public PlainLabel {
  Q_OBJECT

 public:
  ErrorPanelLabel(QWidget* parent, const char* name);
  // Shows a message, or blanks the panel for an empty one.
  void showMessage(const QString& text);
  // Its colour worked out again from the application's palette.
  void followPalette();
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  mutable int messageWidth_ = -1;  // measured on first need per font
};

}  // namespace sparvik
