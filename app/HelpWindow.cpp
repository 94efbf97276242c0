// Our help engine: finds SPARVIK.HLP and shows its topics in a window of its own. The file's
// format is in app/HelpFile.cpp.
#include "app/HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "app/Widgets.h"
#include "ui/DialogParts.h"
#include "ui/Looks.h"
#include "ui/ScreenFit.h"

namespace sparvik {

// ---- finding the file ---------------------------------------------------------------------

namespace {

std::vector<std::filesystem::path> searchDirs;  // empty: the defaults

// A help file is named by a bare file name only; anything that could point elsewhere is refused.
bool isBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

}  // namespace

void setHelpSearchDirs(std::vector<std::filesystem::path> dirs) { searchDirs = std::move(dirs); }

std::vector<std::filesystem::path> helpSearchDirs() {
  if (!searchDirs.empty()) return searchDirs;
  std::vector<std::filesystem::path> dirs;
  if (QCoreApplication::instance() != nullptr) {
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty()) {
      dirs.emplace_back(appDir.toStdString());
      // The installed data directory, found from the executable first so that a relocated
      // install finds its own help rather than another version's.
      dirs.push_back((std::filesystem::path(appDir.toStdString()) / SPARVIK_BIN_TO_DATADIR)
                         .lexically_normal());
    }
  }
  dirs.emplace_back(SPARVIK_DATADIR);
  return dirs;
}

std::filesystem::path findHelpFile(const std::string& fileName) {
  if (!isBareFileName(fileName)) return {};
  for (const std::filesystem::path& dir : helpSearchDirs()) {
    // A relative directory would be read against the current directory: never searched.
    if (!dir.is_absolute()) continue;
    std::error_code ec;
    const std::filesystem::path candidate = dir / fileName;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

// ---- the window -----------------------------------------------------------------------------

namespace {

// A browser that loads nothing on its own: no images, style sheets or pages from anywhere. Its
// own history is never filled (the window sets each topic's text itself), so the keys the browser
// binds to it (Alt+Left, Alt+Right, Alt+Up) and Backspace go to the window's history instead.
class HelpBrowser : public QTextBrowser {
 public:
  explicit HelpBrowser(QWidget* parent, std::function<void(int)> travel)
      : QTextBrowser(parent), travel_(std::move(travel)) {}
  QVariant loadResource(int, const QUrl&) override { return {}; }
  void backward() override { travel_(-1); }
  void forward() override { travel_(1); }
  void home() override { travel_(0); }

 protected:
  // Read-only, the browser leaves Ctrl+Home and Ctrl+End to nobody. They go to the start and the
  // end of the topic, the cursor with them, so that Tab and a screen reader's caret go on from
  // there and not from a link left behind.
  void keyPressEvent(QKeyEvent* event) override {
    const bool start = event->matches(QKeySequence::MoveToStartOfDocument);
    if (!start && !event->matches(QKeySequence::MoveToEndOfDocument))
      return QTextBrowser::keyPressEvent(event);
    QTextCursor cursor(document());
    cursor.movePosition(start ? QTextCursor::Start : QTextCursor::End);
    setTextCursor(cursor);
    verticalScrollBar()->triggerAction(start ? QAbstractSlider::SliderToMinimum
                                             : QAbstractSlider::SliderToMaximum);
    event->accept();
  }

  // Without a marked link the browser's Tab starts again from the top of the topic; after a
  // section link (the cursor at its heading) it goes on from the cursor instead. The browser
  // goes on from a marked character: one beside the cursor is marked first.
  bool focusNextPrevChild(bool next) override {
    const bool moved = markNextLink(next);
    // The browser marks a link without a word to a screen reader: it is told of the cursor and
    // the marked text, as of a selection made with the keyboard.
    if (const QTextCursor link = textCursor(); hasFocus() && link.hasSelection()) {
      QAccessibleTextSelectionEvent selected(this, link.selectionStart(), link.selectionEnd());
      QAccessible::updateAccessibility(&selected);
      QAccessibleTextCursorEvent cursor(this, link.position());
      QAccessible::updateAccessibility(&cursor);
    }
    return moved;
  }

  bool markNextLink(bool next) {
    if (textCursor().hasSelection()) return QTextBrowser::focusNextPrevChild(next);
    const int from = textCursor().position();
    const int last = document()->characterCount() - 1;
    QTextCursor beside(document());
    if (next ? from > 0 : from < last) {
      beside.setPosition(next ? from - 1 : from);
      beside.setPosition(next ? from : from + 1, QTextCursor::KeepAnchor);
    }
    setTextCursor(beside);
    const bool moved = QTextBrowser::focusNextPrevChild(next);
    if (!textCursor().hasSelection() || textCursor() == beside) setTextCursor(cursorAt(from));
    return moved;
  }

 public:
  // The cursor where the reader left it: a link that was marked is marked again as Tab marks it.
  void restoreCursor(int anchor, int position) {
    const int last = document()->characterCount() - 1;
    anchor = std::clamp(anchor, 0, last);
    position = std::clamp(position, 0, last);
    const int start = std::min(anchor, position);
    if (anchor != position && !cursorAt(start + 1).charFormat().anchorHref().isEmpty()) {
      setTextCursor(cursorAt(start));
      focusNextPrevChild(true);
      return;
    }
    QTextCursor cursor = cursorAt(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
  }

 private:
  QTextCursor cursorAt(int position) const {
    QTextCursor cursor(document());
    cursor.setPosition(position);
    return cursor;
  }

  std::function<void(int)> travel_;  // -1 back, 1 forward, 0 the contents
};

QString toQString(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QAccessibleInterface* helpWindowAccessible(const QString& className, QObject* object);

class HelpWindow : public QWidget {
 public:
  HelpWindow() {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Sparvik Help"));
    // Help is a companion window: it must not keep the program alive once the main window
    // has been closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    contentsButton_ = new QPushButton(QStringLiteral("&Contents"), this);
    contentsButton_->setObjectName(QStringLiteral("HelpContentsButton"));
    backButton_ = new QPushButton(QStringLiteral("&Back"), this);
    backButton_->setObjectName(QStringLiteral("HelpBackButton"));
    backButton_->setEnabled(false);
    forwardButton_ = new QPushButton(QStringLiteral("&Forward"), this);
    forwardButton_->setObjectName(QStringLiteral("HelpForwardButton"));
    forwardButton_->setEnabled(false);
    browser_ = new HelpBrowser(this, [this](int way) { travel(way); });
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Help topic"));
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setUndoRedoEnabled(false);
    // The topics are English text: in a right-to-left layout they still start at the left, and a
    // line wider than the window (a fixed-pitch table) is scrolled from its start, not its end.
    browser_->setLayoutDirection(Qt::LeftToRight);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton_);
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(kPreferredSize);

    // Escape closes the window, as it does a dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // The history and the zoom answer the keys of a web browser wherever the focus is in the
    // window; Ctrl+wheel zooms the text as well.
    const auto bind = [this](const QKeySequence& keys, auto act) {
      connect(new QShortcut(keys, this), &QShortcut::activated, this, act);
    };
    bind(QKeySequence::Back, [this] { travel(-1); });
    bind(QKeySequence(Qt::Key_Backspace), [this] { travel(-1); });
    bind(QKeySequence::Forward, [this] { travel(1); });
    bind(QKeySequence::ZoomIn, [this] { browser_->zoomIn(1); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { browser_->zoomIn(1); });
    bind(QKeySequence::ZoomOut, [this] { browser_->zoomOut(1); });
    // Back to the size of the program's other text.
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { browser_->setFont(QFont()); });

    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(contentsButton_, &QPushButton::clicked, this, [this] { navigate(0); });
    connect(backButton_, &QPushButton::clicked, this, [this] { travel(-1); });
    connect(forwardButton_, &QPushButton::clicked, this, [this] { travel(1); });
    // The topic's text takes the keys from the start: Page Down reads on at once.
    browser_->setFocus();
  }

  // A command of the program: read the file afresh (it may have been installed or fixed
  // meanwhile), then show the contents or the topic of a context number.
  void open(const std::string& fileName, std::optional<std::int32_t> context) {
    history_.clear();
    ahead_.clear();
    showHistory();
    load(fileName);
    if (file_->error.empty()) {
      const HelpTopic* topic = context ? file_->find(*context) : file_->contents();
      showTopic(topic, context.value_or(0));
    }
    QWidget* asker = askingWindow();
    // First shown, or in the way of the window that asks, open or closed (a closed one opens
    // again where it was), or closed on another screen than that window: beside that window.
    // Otherwise the help stays where the user put it. Placed before it is made, the position is
    // the frame's.
    // Partly past the edge of the asker's screen is where the user put it, not elsewhere.
    const QScreen* under = QGuiApplication::screenAt(frameGeometry().center());
    const QScreen* askers = asker->screen();
    const bool elsewhere =
        !isVisible() && under != askers &&
        (under != nullptr || askers == nullptr || !frameGeometry().intersects(askers->geometry()));
    if (!placed_ || elsewhere ||
        (asker != this && frameGeometry().intersects(asker->frameGeometry()))) {
      // A window manager maps a closed window again where it was, whatever it is told before;
      // made afresh, it takes the place it is given.
      if (!isVisible() && windowHandle() != nullptr) destroy();
      placeBeside(*asker);
    }
    keepUsable();
    // A new topic is read from its text, whichever button the reader pressed last.
    browser_->setFocus();
    show();
    raise();
    activateWindow();
  }

 private:
  static constexpr QSize kPreferredSize{720, 600};
  // Shorter than this, a topic shows too few lines to be read.
  static constexpr int kLeastHeight = 240;

  // The window whose command asked for help: a modal dialog's Help button, else the program's.
  QWidget* askingWindow() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this)
      return modal;
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active != this)
      return active;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != this && top->isVisible() && top->parentWidget() == nullptr) return top;
    return this;
  }

  // Beside the asking window, on the side with more room, as large as fits up to the preferred
  // size and down to the least its own controls need. A modal dialog that leaves room enough on
  // neither side, on a screen wide enough for both, moves aside first: the help must not hide the
  // buttons the reader is asking about. Otherwise, where neither side has room enough, it covers
  // as little of the asker as it can, and below the asker's caption where the screen has the
  // height: the window the reader came from keeps its title bar buttons in reach. The whole
  // frame stays inside the screen's available area, caption first.
  void placeBeside(QWidget& asker) {
    const bool first = !placed_;
    placed_ = true;
    const QScreen* where = asker.screen() != nullptr ? asker.screen() : screen();
    if (where == nullptr) return;
    const QRect area = where->availableGeometry();
    const QMargins frame = expectedFrame();
    const QSize most = roomWithin(area, frame);
    if (isWaylandClient()) {
      // The compositor places the window wherever the program would put it, and moves no dialog
      // aside: sized for a place beside the asker, the help would only come out as narrow as
      // that place. Nor can the program tell whether the help is in the asker's way, so a size
      // the reader gave it stays, within the screen.
      resize((first ? kPreferredSize : size()).boundedTo(most));
      return;
    }
    const QSize least = minimumSizeHint().expandedTo(QSize(0, kLeastHeight)).boundedTo(most);
    QRect taken = &asker == this ? QRect() : asker.frameGeometry();
    const int leastOuter = least.width() + frame.left() + frame.right();
    if (!taken.isNull() && &asker == QApplication::activeModalWidget() &&
        std::max(area.right() - taken.right(), taken.left() - area.left()) < leastOuter &&
        taken.width() + leastOuter <= area.width()) {
      const int helpOuter = std::min(kPreferredSize.width() + frame.left() + frame.right(),
                                     area.width() - taken.width());
      movedAside_ = &asker;
      movedFrom_ = taken.topLeft();
      taken.moveLeft(area.left() + (area.width() - taken.width() - helpOuter) / 2);
      movedTo_ = taken.topLeft();
      asker.move(taken.topLeft());  // a window's position is its frame's
    }
    const int rightRoom = taken.isNull() ? area.width() : area.right() - taken.right();
    const int leftRoom = taken.isNull() ? 0 : taken.left() - area.left();
    const bool right = rightRoom >= leftRoom;
    const int room = std::max(right ? rightRoom : leftRoom, 0) - frame.left() - frame.right();
    QSize inner(std::clamp(std::min(kPreferredSize.width(), room), least.width(), most.width()),
                std::min(kPreferredSize.height(), most.height()));
    const int outerWidth = inner.width() + frame.left() + frame.right();
    int left = right ? area.right() + 1 - outerWidth : area.left();
    if (!taken.isNull())
      left = right ? std::max(taken.right() + 1, area.left())
                   : std::min(taken.left() - outerWidth, area.right() + 1 - outerWidth);
    left = std::clamp(left, area.left(), area.right() + 1 - outerWidth);
    int top = area.top();
    if (!taken.isNull()) {
      const int captionHeight = asker.geometry().top() - asker.frameGeometry().top();
      const QRect caption(taken.topLeft(), QSize(taken.width(), captionHeight));
      const int below = taken.top() + captionHeight;
      const int height = area.bottom() + 1 - below - frame.top() - frame.bottom();
      if (QRect(left, top, outerWidth, inner.height() + frame.top() + frame.bottom())
              .intersects(caption) &&
          height >= least.height()) {
        top = below;
        inner.setHeight(std::min(inner.height(), height));
      }
    }
    const QPoint corner(left, top);
    resize(inner);
    if (isVisible())
      setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), inner));
    else if (QWindow* handle = windowHandle())
      handle->setFramePosition(corner);  // not shown: the window manager frames it there
    else
      move(corner);  // not made yet: a position given now is the frame's
  }

  // A dialog moved aside for the help goes back where it was when the help closes, unless the
  // user has moved it meanwhile.
  void hideEvent(QHideEvent* event) override {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;  // minimized: the help is still open
    if (movedAside_ && movedAside_->isVisible() && movedAside_->pos() == movedTo_)
      movedAside_->move(movedFrom_);
    movedAside_ = nullptr;
  }

  // Not framed yet, the help is framed as the program's main window is: one window manager
  // frames both alike (dialogs often with a smaller caption), and the style's guess is wider
  // than most frames.
  QMargins expectedFrame() const {
    const auto framed = [](const QWidget& window) {
      const QWindow* handle = window.windowHandle();
      return handle != nullptr && !handle->frameMargins().isNull();
    };
    if (framed(*this)) return windowFrame(*this);
    for (const QWidget* top : QApplication::topLevelWidgets())
      if (top != this && top->isVisible() && qobject_cast<const QDialog*>(top) == nullptr &&
          framed(*top))
        return windowFrame(*top);
    return windowFrame(*this);
  }

  // A modal dialog blocks every window but those it owns, and a dialog's Help button is the
  // very moment help must answer the mouse and the keyboard. So the modal dialog that asks
  // becomes the window's owner (it stays above it, and answers), and no dialog otherwise. Only
  // the owner changes: the window is neither made again nor moved, as reparenting the widget
  // would do (and, framed again, lift it by its caption each time).
  void keepUsable() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this) return;
    if (windowHandle() == nullptr) create();
    QWindow* owner = modal != nullptr ? modal->windowHandle() : nullptr;
    if (windowHandle()->transientParent() != owner) windowHandle()->setTransientParent(owner);
    // A Wayland client closes the windows a window owns as that window's native window goes,
    // which a dialog's does as it closes: the help would close with the dialog that asked for
    // it. It stops being owned as the dialog hides.
    QObject::disconnect(ownerHides_);
    if (owner != nullptr && isWaylandClient())
      ownerHides_ = connect(owner, &QWindow::visibleChanged, this, [this, owner](bool visible) {
        if (!visible && windowHandle() != nullptr && windowHandle()->transientParent() == owner)
          windowHandle()->setTransientParent(nullptr);
      });
  }

  void load(const std::string& fileName) {
    current_.reset();
    const std::filesystem::path path = findHelpFile(fileName);
    if (path.empty()) {
      std::string where;
      for (const std::filesystem::path& dir : helpSearchDirs())
        if (dir.is_absolute()) where += "<li>" + htmlEscape(dir.string()) + "</li>";
      showProblem("The help file " + htmlEscape(fileName) +
                  " was not found. Sparvik looks for it in these directories:</p><ul>" + where +
                  "</ul><p>Reinstalling Sparvik puts it back.");
      file_ = problemFile("not found");
      return;
    }
    // Kept between commands: read and parsed again only once the file has changed.
    file_ = cache_.load(path);
    if (!file_) {
      showProblem("The help file " + htmlEscape(path.string()) + " could not be read.");
      file_ = problemFile("unreadable");
      return;
    }
    if (!file_->error.empty())
      showProblem("The help file " + htmlEscape(path.string()) +
                  " is damaged and cannot be shown (" + htmlEscape(file_->error) + ").");
  }

  static std::shared_ptr<const HelpFileContents> problemFile(std::string what) {
    auto problem = std::make_shared<HelpFileContents>();
    problem->error = std::move(what);
    return problem;
  }

  void showTopic(const HelpTopic* topic, std::int32_t context) {
    if (topic == nullptr) {
      current_.reset();
      showProblem("This help file has no topic for context number " + std::to_string(context) +
                  ".</p><p><a href=\"topic:0\">Contents</a>");
      return;
    }
    current_ = topic->context;
    setHtml(toQString(topicToHtml(*topic, *file_)));
    const QString title = toQString(shortTitle(topic->title));
    setTitle(title.startsWith(QStringLiteral("Sparvik Help"))
                 ? title
                 : QStringLiteral("Sparvik Help - ") + title);
  }

  // A screen reader hears the new topic's name: Qt changes the title without telling it.
  void setTitle(const QString& title) {
    if (title == windowTitle()) return;
    setWindowTitle(title);
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
  }

  // html is trusted markup of ours with every outside text already escaped.
  void showProblem(const std::string& html) {
    setHtml(toQString("<h2>Help is not available</h2><p>" + html + "</p>"));
    setTitle(QStringLiteral("Sparvik Help"));
  }

  // Links take their colour when the text is read in, from the application's palette and not
  // the browser's: the colour that stands out from the page is named for them. Fixed-pitch lines
  // (formulas and small tables in columns) take the program's fixed-pitch font: the document's
  // own "monospace" is, under a Japanese or Chinese locale, a face that sets a blank narrower
  // than a letter.
  void setHtml(const QString& html) {
    QString style = QStringLiteral("a { color: %1; }").arg(linkColour(*browser_).name());
    const QString fixed = fixedPitchFont().family();
    if (!fixed.contains(QLatin1Char('\'')) && !fixed.contains(QLatin1Char('\\')))
      style += QStringLiteral(" pre { font-family: '%1'; }").arg(fixed);
    browser_->document()->setDefaultStyleSheet(style);
    browser_->setHtml(html);
  }

  // A new palette: the topic read in again in its colours, where the reader was.
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (!coloursMayChange(*event) || !current_) return;
    const int scroll = browser_->verticalScrollBar()->value();
    showTopic(file_->find(*current_), *current_);
    browser_->document()->documentLayout()->documentSize();
    browser_->verticalScrollBar()->setValue(scroll);
  }

  // Where the reader was: a topic and how far down it.
  // The text cursor too: it marks the link Tab and Enter start from, and a screen reader's caret.
  struct Place {
    std::int32_t context;
    int scroll;
    int cursorAnchor;
    int cursorPosition;
    bool operator==(const Place&) const = default;
  };

  std::optional<Place> here() const {
    if (!current_) return std::nullopt;
    const QTextCursor cursor = browser_->textCursor();
    return Place{*current_, browser_->verticalScrollBar()->value(), cursor.anchor(),
                 cursor.position()};
  }

  void showHistory() {
    backButton_->setEnabled(!history_.empty());
    forwardButton_->setEnabled(!ahead_.empty());
  }

  // A new step, once it has gone somewhere: where the reader was goes on the Back list, and what
  // lay ahead is forgotten. A step to the very place the reader is (Contents at the contents' top)
  // is none: Back would lead to the same place.
  void step(const std::function<void()>& go) {
    const std::optional<Place> left = here();
    go();
    if (left && left == here()) return;
    if (left) history_.push_back(*left);
    ahead_.clear();
    showHistory();
  }

  void navigate(std::int32_t context) {
    if (!file_->error.empty()) return;
    step([&] { showTopic(file_->find(context), context); });
  }

  // -1 back, 1 forward, each to the topic and the scroll position the reader left; 0 the
  // contents, as a new step.
  void travel(int way) {
    if (way == 0) return navigate(0);
    std::vector<Place>& from = way < 0 ? history_ : ahead_;
    std::vector<Place>& to = way < 0 ? ahead_ : history_;
    if (from.empty() || !file_->error.empty()) return;
    const Place place = from.back();
    from.pop_back();
    if (std::optional<Place> left = here()) to.push_back(*left);
    showHistory();
    if (current_ != place.context) showTopic(file_->find(place.context), place.context);
    // The whole topic laid out first, or the scroll bar would not yet reach that far.
    browser_->document()->documentLayout()->documentSize();
    browser_->restoreCursor(place.cursorAnchor, place.cursorPosition);
    browser_->verticalScrollBar()->setValue(place.scroll);
  }

  // Following a section link moves the text cursor there as well, so that Tab goes on to the
  // section's own links rather than back up to the list of sections.
  void goToSection(const QString& name) {
    // Where the browser finds it too: a heading's empty anchor goes into its block's format.
    const auto named = [&name](const QTextCharFormat& format) {
      return format.isAnchor() && format.anchorNames().contains(name);
    };
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
      int at = named(block.charFormat()) ? block.position() : -1;
      for (auto fragment = block.begin(); at < 0 && !fragment.atEnd(); ++fragment)
        if (named(fragment.fragment().charFormat())) at = fragment.fragment().position();
      if (at < 0) continue;
      QTextCursor cursor(browser_->document());
      cursor.setPosition(at);
      browser_->setTextCursor(cursor);
      browser_->scrollToAnchor(name);
      return;
    }
  }

  // Links between topics of this file and to the sections of the topic shown are followed;
  // any other URL is ignored.
  void followLink(const QUrl& url) {
    const QString link = url.toString();
    if (link.startsWith(QLatin1Char('#'))) {
      if (!current_ || link.size() == 1) return;
      step([&] { goToSection(link.mid(1)); });
    } else if (std::optional<std::int32_t> context = topicLinkTarget(link.toStdString())) {
      navigate(*context);
    }
  }

  QPushButton* contentsButton_ = nullptr;
  QPushButton* backButton_ = nullptr;
  QPushButton* forwardButton_ = nullptr;
  HelpBrowser* browser_ = nullptr;
  HelpFileCache cache_;
  std::shared_ptr<const HelpFileContents> file_ = problemFile("not loaded");
  std::optional<std::int32_t> current_;
  std::vector<Place> history_;  // Back, the latest last
  std::vector<Place> ahead_;    // Forward, the next last
  bool placed_ = false;
  QPointer<QWidget> movedAside_;        // the dialog placeBeside moved, while the help is open
  QMetaObject::Connection ownerHides_;  // on Wayland, to the hiding of the dialog that owns it
  QPoint movedFrom_;
  QPoint movedTo_;
};

// Qt reads a plain widget as a pane, whatever its window flags: a screen reader would not
// announce the help as a window of its own when it opens. Its name stays its title.
QAccessibleInterface* helpWindowAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String("QWidget")) return nullptr;
  auto* window = dynamic_cast<HelpWindow*>(object);
  return window == nullptr ? nullptr : new QAccessibleWidget(window, QAccessible::Window);
}

class WindowEngine : public HelpEngine {
 public:
  ~WindowEngine() override {
    // Widgets may only go while the application object lives; after it the process is ending.
    if (QCoreApplication::instance() != nullptr) delete window_.data();
  }

  void run(const std::string& helpFile, std::uint16_t command, std::int32_t data) override {
    switch (command) {
      case kHelpIndex:
        helpWindow().open(helpFile, std::nullopt);
        break;
      case kHelpContext:
        helpWindow().open(helpFile, data);
        break;
      case kHelpQuit:
        if (window_) window_->close();
        break;
      default:
        break;  // the program sends no other command
    }
  }

  QWidget* ifMade() const { return window_.data(); }

 private:
  HelpWindow& helpWindow() {
    if (!window_) {
      // Installed before the window is made, so that no question a screen reader asks of it
      // meanwhile is answered as of a pane.
      static const bool readAsAWindow = [] {
        QAccessible::installFactory(helpWindowAccessible);
        return true;
      }();
      (void)readAsAWindow;
      window_ = new HelpWindow;
    }
    return *window_;
  }

  QPointer<HelpWindow> window_;
};

WindowEngine& windowEngine() {
  static WindowEngine engine;
  return engine;
}

}  // namespace

HelpEngine& defaultHelpEngine() { return windowEngine(); }

namespace {
// The help command's layer knows no window; whatever links this one in gets it as the default.
// The main window names it again, so the program never depends on this alone.
const bool kNamedAsDefault = (setDefaultHelpEngine(&defaultHelpEngine), true);
}  // namespace

QWidget* helpWindowIfMade() { return windowEngine().ifMade(); }

}  // namespace sparvik
