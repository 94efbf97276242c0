// The kinds of control the pages are built from, and the copy of a page model's output texts
// into the widgets that show them.
#pragma once

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QFocusEvent;
class QGridLayout;
class QKeyEvent;
class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QMouseEvent;
class QWheelEvent;

namespace sparvik {

class ErrorPanelLabel;

// The platform's fixed-pitch font: results are blank-padded to a width, so they line up only
// when every character is as wide as the next.
QFont fixedPitchFont();

// The width of a fixed text in a widget's font, in whole pixels that hold all of it. Measured once
// per font and screen resolution: the pages' many panels share a few such texts, and shaping a text
// is not free.
int fixedTextWidth(const QWidget& widget, const QString& text);

// A label of one line of plain text whose size hint is the one QLabel gives, measured with one
// layout of the text instead of QLabel's three, and kept until the text, the font or the spacing
// change. The pages have many labels, and their hints are most of what start-up measures.
// Anything else (rich text, word wrap, a picture, a mnemonic) is left to QLabel.
class PlainLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;
  // The text shown as it is, never as markup: a caption or a unit, whatever characters it holds.
  void setLiteralText(const QString& text);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  bool oneLineOfPlainText() const;
  // What the hint depends on, besides the font and the style (their change events forget it).
  struct Measured {
    QString text;
    int margin = 0;
    int indent = 0;
    Qt::Alignment alignment;
    QMargins contents;
    QSize minimum;
    bool operator==(const Measured&) const = default;
  };
  Measured measureNow() const;
  mutable std::optional<Measured> measured_;
  mutable QSize hint_;
};

// A plain label, named after its control.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text,
                  const QString& accessibleName);
// Gives a page's label, of whichever kind, its text and its names (the text when no
// accessible name is given).
QLabel* nameLabel(PlainLabel* label, const char* name, const QString& text,
                  const QString& accessibleName);

// A page title: bold and large, centred; black, or the palette's text colour on a dark one.
class TitleLabel : public PlainLabel {
  Q_OBJECT

 public:
  TitleLabel(QWidget* parent, const char* name, const QString& text);
  // Twice the font round it again. A new application font reaches the widgets in no set order,
  // and this title's own font hides it: the window asks for this once every widget has it.
  void followFont();
  // Its colour worked out again from the application's palette.
  void followPalette();

 protected:
  void changeEvent(QEvent* event) override;
};

// Makes every page title under `root` follow the font round it.
void fitTitles(QWidget& root);

// A page's top row across the whole grid: its error panel at the left and its title centred on
// the page (a spacing as wide as the panel balances it). Returns the error panel.
ErrorPanelLabel* addTitleRow(QGridLayout* grid, int columns, const char* panelName,
                             const char* titleName, const QString& title);

// A one-line edit of at most kMaxTextLength characters that tells when the user enters it from
// another control and when they leave it. The keypad's decimal key types a point; control
// characters never reach its text (see cleanInserted).
class ExitEdit : public QLineEdit {
  Q_OBJECT

 public:
  ExitEdit(QWidget* parent, const char* name, const QString& accessibleName);

 Q_SIGNALS:
  void entered();
  void exited();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Puts the clipboard's text in as typing would, cleaned first: the edit's validator cleans too,
  // but a text it has to change loses the edit's undo history.
  void pasteCleaned(QClipboard::Mode mode);
  // Ends the undo step in progress, so that the next change is undone on its own.
  void closeUndoStep();
  // A click at `at` lands in the text an input method is composing, which the method takes.
  bool inComposition(const QPoint& at);
  int composing_ = 0;  // the length of the text an input method is composing
};

// A drop-down list (the user picks, never types) that tells when the user leaves it. The wheel
// chooses in it only while it has the focus: over a list the user has not picked, the wheel
// belongs to the page, which it scrolls where the page is larger than the window.
class DropDownList : public QComboBox {
  Q_OBJECT

 public:
  DropDownList(QWidget* parent, const char* name, const QString& accessibleName);
  // Fills the list with the page's item texts and selects current.
  void setItems(std::span<const std::string_view> items, int current);

 Q_SIGNALS:
  void exited();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;
};

// Whether a focus change is the user moving between two controls of the window: a popup, a
// menu or another window taking the focus for a while, and the window getting it back, are not.
bool leavesControl(const QFocusEvent& event);

// Gives a control the focus without it counting as the user entering it: the program moving
// the focus to a page turned to runs no enter event.
void focusQuietly(QWidget* control);

// The main window's notebook. Turning a page computes nothing, yet Qt takes the focus from the
// page turned away from and gives it to a control of the new one, which would run their exit and
// enter events; while a page turns, focus moves are no events of the user's.
// Ctrl+PgDn and Ctrl+PgUp turn its pages too, as Ctrl+Tab and Ctrl+Shift+Tab do.
class Notebook : public QTabWidget {
 public:
  explicit Notebook(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The pages a key turns the notebook by: 1 for Ctrl+PgDn, -1 for Ctrl+PgUp, else 0. A control
// with keys of its own for PgDn and PgUp leaves these to the notebook.
int pageTurn(const QKeyEvent& event);

// Copies texts of a page model into widgets. A keystroke changes only a few of them, so each row
// remembers what it last showed and touches its widget only on a change.
class OutputBinding {
 public:
  void text(const std::string& source, QWidget* widget);  // a label or a panel
  void hint(const std::string& source, QWidget* widget);
  void copy();

  // Runs a page handler, then copies its outputs, also when it leaves by an exception: what it
  // wrote before a fault stays written, on screen too.
  template <class Handler>
  void runThenCopy(Handler&& handler) {
    try {
      handler();
    } catch (...) {
      copy();
      throw;
    }
    copy();
  }

 private:
  struct Row {
    const std::string* source;
    QWidget* widget;
    bool hint;
    std::string shown;
  };
  static void show(const Row& row);
  std::vector<Row> rows_;
};

}  // namespace sparvik
