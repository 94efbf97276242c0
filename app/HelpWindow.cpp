// Our help engine and the format of its help file.
//
// SPARVIK.HLP is a plain UTF-8 text file (LF or CRLF line ends), one topic per context number:
//
//   # a comment: any line whose first character is "#", anywhere in the file
//   @topic 0 Contents          starts a topic: "@topic", its context number (decimal,
//                              0 to 2147483647), then its title (the rest of the line)
//   ...body lines...           everything up to the next "@topic" line is the topic's body
//
// Only blank lines and comments may come before the first topic; a context number may be used
// once. Context 0 is the contents topic (HELP_INDEX shows it; without it, the first topic).
// The body is a small line-based markup that we turn into HTML ourselves:
//
//   (blank line)     ends the paragraph, list or fixed-pitch block before it
//   == Heading       a section heading
//   * item           one item of a bulleted list
//   | text           one line of fixed-pitch text, blanks kept (formulas, small tables);
//                    no inline markup in these lines
//   anything else    paragraph text; the lines of one paragraph are joined by a blank
//
// Inline, in headings, items and paragraphs:
//
//   **bold**         bold text
//   [[42]]           a link to topic 42, labelled with that topic's title
//   [[42|label]]     a link to topic 42 with its own label; "contents" may stand for 0
//
// An unclosed "**" or "[[" is plain text. Every piece of text is HTML-escaped, and the only
// links the renderer makes are "topic:<number>" links, which the window follows itself within
// the same file. Nothing else is followed, loaded or run: there is no way to write a web link,
// a script or an image in this format.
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
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

namespace sparvik {

// ---- the format -------------------------------------------------------------------------

namespace {

constexpr std::string_view kTopicDirective = "@topic";

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A context number: decimal digits only, within 0 to 2^31 - 1.
std::optional<std::int32_t> ParseContext(std::string_view s) {
  if (s.empty() || s.size() > 10) return std::nullopt;
  std::int32_t value = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0 || s.front() == '+' || s.front() == '-')
    return std::nullopt;
  return value;
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::int32_t> LinkContext(std::string_view target) {
  target = TrimBlanks(target);
  if (target == "contents") return 0;
  return ParseContext(target);
}

// Inline markup of one piece of text to HTML.
std::string InlineToHtml(std::string_view text, const HelpFileContents& file) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (StartsWith(text.substr(i), "**")) {
      std::size_t close = text.find("**", i + 2);
      if (close != std::string_view::npos && close > i + 2) {
        out += "<b>" + InlineToHtml(text.substr(i + 2, close - i - 2), file) + "</b>";
        i = close + 2;
        continue;
      }
    } else if (StartsWith(text.substr(i), "[[")) {
      std::size_t close = text.find("]]", i + 2);
      if (close != std::string_view::npos) {
        std::string_view inner = text.substr(i + 2, close - i - 2);
        std::size_t bar = inner.find('|');
        std::optional<std::int32_t> context = LinkContext(inner.substr(0, bar));
        if (context) {
          std::string label;
          if (bar != std::string_view::npos) {
            label = std::string(TrimBlanks(inner.substr(bar + 1)));
          } else if (const HelpTopic* topic = file.Find(*context)) {
            label = topic->title;
          }
          if (label.empty()) label = "topic " + std::to_string(*context);
          out += "<a href=\"topic:" + std::to_string(*context) + "\">" + Escape(label) + "</a>";
          i = close + 2;
          continue;
        }
      }
    }
    // Plain text up to the next possible markup.
    std::size_t next = text.find_first_of("*[", i + 1);
    if (next == std::string_view::npos) next = text.size();
    out += Escape(text.substr(i, next - i));
    i = next;
  }
  return out;
}

}  // namespace

const HelpTopic* HelpFileContents::Find(std::int32_t context) const {
  for (const HelpTopic& topic : topics)
    if (topic.context == context) return &topic;
  return nullptr;
}

const HelpTopic* HelpFileContents::Contents() const {
  if (const HelpTopic* topic = Find(0)) return topic;
  return topics.empty() ? nullptr : &topics.front();
}

HelpFileContents ParseHelpFile(std::string_view text) {
  HelpFileContents file;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    file.error = "line " + std::to_string(lineNumber) + ": " + why;
  };
  // A UTF-8 byte order mark is harmless; drop it.
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() && file.error.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (StartsWith(line, "#")) continue;
    if (StartsWith(line, kTopicDirective) &&
        (line.size() == kTopicDirective.size() || line[kTopicDirective.size()] == ' ' ||
         line[kTopicDirective.size()] == '\t')) {
      std::string_view rest = TrimBlanks(line.substr(kTopicDirective.size()));
      std::size_t blank = rest.find_first_of(" \t");
      std::optional<std::int32_t> context = ParseContext(rest.substr(0, blank));
      std::string_view title =
          blank == std::string_view::npos ? std::string_view() : TrimBlanks(rest.substr(blank));
      if (!context) {
        fail("a topic needs a context number from 0 to 2147483647");
      } else if (title.empty()) {
        fail("topic " + std::to_string(*context) + " has no title");
      } else if (file.Find(*context) != nullptr) {
        fail("topic " + std::to_string(*context) + " is defined twice");
      } else {
        file.topics.push_back(HelpTopic{*context, std::string(title), {}});
      }
      continue;
    }
    if (StartsWith(line, "@")) {
      fail("unknown directive");
    } else if (file.topics.empty()) {
      if (!TrimBlanks(line).empty()) fail("text before the first topic");
    } else {
      file.topics.back().body.emplace_back(line);
    }
  }
  if (file.error.empty() && file.topics.empty()) file.error = "the file holds no topic";
  return file;
}

std::string TopicToHtml(const HelpTopic& topic, const HelpFileContents& file) {
  enum class Block { None, Paragraph, List, Fixed };
  Block open = Block::None;
  std::string html = "<h2>" + Escape(topic.title) + "</h2>\n";
  auto close = [&] {
    switch (open) {
      case Block::Paragraph:
        html += "</p>\n";
        break;
      case Block::List:
        html += "</ul>\n";
        break;
      case Block::Fixed:
        html += "</pre>\n";
        break;
      case Block::None:
        break;
    }
    open = Block::None;
  };
  for (std::string_view line : topic.body) {
    if (TrimBlanks(line).empty()) {
      close();
    } else if (StartsWith(line, "| ") || line == "|") {
      if (open != Block::Fixed) {
        close();
        html += "<pre>";
        open = Block::Fixed;
      }
      html += Escape(line.substr(line.size() > 1 ? 2 : 1)) + "\n";
    } else if (StartsWith(line, "== ")) {
      close();
      html += "<h3>" + InlineToHtml(TrimBlanks(line.substr(3)), file) + "</h3>\n";
    } else if (StartsWith(line, "* ")) {
      if (open != Block::List) {
        close();
        html += "<ul>\n";
        open = Block::List;
      }
      html += "<li>" + InlineToHtml(TrimBlanks(line.substr(2)), file) + "</li>\n";
    } else {
      if (open != Block::Paragraph) {
        close();
        html += "<p>";
        open = Block::Paragraph;
      } else {
        html += ' ';
      }
      html += InlineToHtml(TrimBlanks(line), file);
    }
  }
  close();
  return html;
}

std::optional<std::int32_t> TopicLinkTarget(std::string_view url) {
  constexpr std::string_view scheme = "topic:";
  if (!StartsWith(url, scheme)) return std::nullopt;
  return ParseContext(url.substr(scheme.size()));
}

// ---- finding the file ---------------------------------------------------------------------

namespace {

std::vector<std::filesystem::path> searchDirs;  // empty: the defaults

// A help file is named by a bare file name only; anything that could point elsewhere is refused.
bool IsBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

constexpr std::uintmax_t kMaxHelpFileSize = 4u << 20;  // far above any real help file

}  // namespace

void SetHelpSearchDirs(std::vector<std::filesystem::path> dirs) { searchDirs = std::move(dirs); }

std::vector<std::filesystem::path> HelpSearchDirs() {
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

std::filesystem::path FindHelpFile(const std::string& fileName) {
  if (!IsBareFileName(fileName)) return {};
  for (const std::filesystem::path& dir : HelpSearchDirs()) {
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

QString Html(const std::string& utf8) {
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

    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    connect(contentsButton_, &QPushButton::clicked, this, [this] { Navigate(0); });
    connect(backButton_, &QPushButton::clicked, this, [this] { Back(); });
  }

  // A command of the program: read the file afresh (it may have been installed or fixed
  // meanwhile), then show the contents or the topic of a context number.
  void Open(const std::string& fileName, std::optional<std::int32_t> context) {
    history_.clear();
    backButton_->setEnabled(false);
    Load(fileName);
    if (file_.error.empty()) {
      const HelpTopic* topic = context ? file_.Find(*context) : file_.Contents();
      ShowTopic(topic, context.value_or(0));
    }
    KeepUsable();
    if (!placed_) PlaceBeside();
    show();
    raise();
    activateWindow();
  }

 private:
  // The first time, at the right edge of the screen: beside the program, not over the
  // dialog whose Help button was pressed. Later the window stays where the user put it.
  void PlaceBeside() {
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
  void KeepUsable() {
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == this || parentWidget() == owner) return;
    const QRect place = geometry();
    setParent(owner, windowFlags() | Qt::Window);
    if (placed_) setGeometry(place);
  }

  void Load(const std::string& fileName) {
    file_ = HelpFileContents{};
    current_.reset();
    const std::filesystem::path path = FindHelpFile(fileName);
    if (path.empty()) {
      std::string where;
      for (const std::filesystem::path& dir : HelpSearchDirs())
        if (dir.is_absolute()) where += "<li>" + Escape(dir.string()) + "</li>";
      ShowProblem("The help file " + Escape(fileName) +
                  " was not found. Sparvik looks for it in these directories:</p><ul>" + where +
                  "</ul><p>Reinstalling Sparvik puts it back.");
      file_.error = "not found";
      return;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::string text;
    bool ok = !ec && size <= kMaxHelpFileSize;
    if (ok) {
      std::ifstream in(path, std::ios::binary);
      ok = in.is_open();
      if (ok) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      ok = ok && !in.bad();
    }
    if (!ok) {
      ShowProblem("The help file " + Escape(path.string()) + " could not be read.");
      file_.error = "unreadable";
      return;
    }
    file_ = ParseHelpFile(text);
    if (!file_.error.empty())
      ShowProblem("The help file " + Escape(path.string()) + " is damaged and cannot be shown (" +
                  Escape(file_.error) + ").");
  }

  void ShowTopic(const HelpTopic* topic, std::int32_t context) {
    if (topic == nullptr) {
      current_.reset();
      ShowProblem("This help file has no topic for context number " + std::to_string(context) +
                  ".</p><p><a href=\"topic:0\">Contents</a>");
      return;
    }
    current_ = topic->context;
    browser_->setHtml(Html(TopicToHtml(*topic, file_)));
    const QString title = Html(topic->title);
    setWindowTitle(title.startsWith(QStringLiteral("Sparvik Help"))
                       ? title
                       : QStringLiteral("Sparvik Help - ") + title);
  }

  // html is trusted markup of ours with every outside text already escaped.
  void ShowProblem(const std::string& html) {
    browser_->setHtml(Html("<h2>Help is not available</h2><p>" + html + "</p>"));
    setWindowTitle(QStringLiteral("Sparvik Help"));
  }

  void Navigate(std::int32_t context) {
    if (!file_.error.empty()) return;
    if (current_) history_.push_back(*current_);
    backButton_->setEnabled(!history_.empty());
    ShowTopic(file_.Find(context), context);
  }

  void Back() {
    if (history_.empty() || !file_.error.empty()) return;
    const std::int32_t context = history_.back();
    history_.pop_back();
    backButton_->setEnabled(!history_.empty());
    ShowTopic(file_.Find(context), context);
  }

  // Only links between topics of this file are followed; any other URL is ignored.
  void FollowLink(const QUrl& url) {
    if (std::optional<std::int32_t> context = TopicLinkTarget(url.toString().toStdString()))
      Navigate(*context);
  }

  QPushButton* contentsButton_ = nullptr;
  QPushButton* backButton_ = nullptr;
  HelpBrowser* browser_ = nullptr;
  HelpFileContents file_;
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

  void Command(const std::string& helpFile, std::uint16_t command, std::int32_t data) override {
    switch (command) {
      case HELP_INDEX:
        Window().Open(helpFile, std::nullopt);
        break;
      case HELP_CONTEXT:
        Window().Open(helpFile, data);
        break;
      case HELP_QUIT:
        if (window_) window_->close();
        break;
      default:
        break;  // the program sends no other command
    }
  }

  QWidget* IfMade() const { return window_.data(); }

 private:
  HelpWindow& Window() {
    if (!window_) window_ = new HelpWindow;
    return *window_;
  }

  QPointer<HelpWindow> window_;
};

WindowEngine& Engine() {
  static WindowEngine engine;
  return engine;
}

}  // namespace

HelpEngine& DefaultHelpEngine() { return Engine(); }

QWidget* HelpWindowIfMade() { return Engine().IfMade(); }

}  // namespace sparvik
