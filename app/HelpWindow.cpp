// Our help engine: finds SPARVIK.HLP and shows its topics in a window of its own. The file's
// format is in app/HelpFile.cpp.
#include "app/HelpWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <utility>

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

// A browser that loads nothing on its own: no images, style sheets or pages from anywhere.
class HelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

QString toQString(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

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
    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Help topic"));
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setUndoRedoEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton_);
    buttons->addWidget(backButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(720, 600);

    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(contentsButton_, &QPushButton::clicked, this, [this] { navigate(0); });
    connect(backButton_, &QPushButton::clicked, this, [this] { back(); });
  }

  // A command of the program: read the file afresh (it may have been installed or fixed
  // meanwhile), then show the contents or the topic of a context number.
  void open(const std::string& fileName, std::optional<std::int32_t> context) {
    history_.clear();
    backButton_->setEnabled(false);
    load(fileName);
    if (file_->error.empty()) {
      const HelpTopic* topic = context ? file_->find(*context) : file_->contents();
      showTopic(topic, context.value_or(0));
    }
    keepUsable();
    if (!placed_) placeBeside();
    show();
    raise();
    activateWindow();
  }

 private:
  // The first time, at the right edge of the screen: beside the program, not over the
  // dialog whose Help button was pressed. Later the window stays where the user put it.
  void placeBeside() {
    placed_ = true;
    const QScreen* where = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    if (where == nullptr) return;
    const QRect area = where->availableGeometry();
    resize(std::min(width(), area.width()), std::min(height(), area.height()));
    move(area.right() + 1 - frameGeometry().width(), area.top());
  }

  // A modal dialog blocks every window but its own children, and a dialog's Help button is
  // the very moment help must answer the mouse and the keyboard. So the window goes with the
  // modal dialog that asks (and stays with it, above it), and back on its own otherwise.
  void keepUsable() {
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == this || parentWidget() == owner) return;
    const QRect place = geometry();
    setParent(owner, windowFlags() | Qt::Window);
    if (placed_) setGeometry(place);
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
    browser_->setHtml(toQString(topicToHtml(*topic, *file_)));
    const QString title = toQString(shortTitle(topic->title));
    setWindowTitle(title.startsWith(QStringLiteral("Sparvik Help"))
                       ? title
                       : QStringLiteral("Sparvik Help - ") + title);
  }

  // html is trusted markup of ours with every outside text already escaped.
  void showProblem(const std::string& html) {
    browser_->setHtml(toQString("<h2>Help is not available</h2><p>" + html + "</p>"));
    setWindowTitle(QStringLiteral("Sparvik Help"));
  }

  void navigate(std::int32_t context) {
    if (!file_->error.empty()) return;
    if (current_) history_.push_back(*current_);
    backButton_->setEnabled(!history_.empty());
    showTopic(file_->find(context), context);
  }

  void back() {
    if (history_.empty() || !file_->error.empty()) return;
    const std::int32_t context = history_.back();
    history_.pop_back();
    backButton_->setEnabled(!history_.empty());
    showTopic(file_->find(context), context);
  }

  // Only links between topics of this file are followed; any other URL is ignored.
  void followLink(const QUrl& url) {
    if (std::optional<std::int32_t> context = topicLinkTarget(url.toString().toStdString()))
      navigate(*context);
  }

  QPushButton* contentsButton_ = nullptr;
  QPushButton* backButton_ = nullptr;
  HelpBrowser* browser_ = nullptr;
  HelpFileCache cache_;
  std::shared_ptr<const HelpFileContents> file_ = problemFile("not loaded");
  std::optional<std::int32_t> current_;
  std::vector<std::int32_t> history_;
  bool placed_ = false;
};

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
    if (!window_) window_ = new HelpWindow;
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
