// The help file's format: parsing SPARVIK.HLP and turning a topic into HTML. No Qt here.
//
// The format, and why nothing in a file can reach outside it, is described in help/FORMAT.md.
//
// The file is outside input of up to 4 MiB, and the browser's text layout costs more than
// linear time in the length of a line and of a word. So parsing and rendering are linear, and
// the renderer bounds what reaches the layout: a word gets an invisible break opportunity
// (U+200B) after every kHelpMaxWordChars characters, a line (a paragraph, list item, heading or
// fixed-pitch line) goes on in a new one of its kind after every kHelpMaxLineChars characters,
// and a topic shows its first kHelpMaxTopicChars characters or kHelpMaxTopicLines lines and then
// a note that the rest is left out.
#include "app/HelpFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace sparvik {

namespace {

constexpr std::string_view kTopicDirective = "@topic";

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A context number: decimal digits only, within 0 to 2^31 - 1.
std::optional<std::int32_t> parseContext(std::string_view s) {
  if (s.empty() || s.size() > 10) return std::nullopt;
  std::int32_t value = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0 || s.front() == '+' || s.front() == '-')
    return std::nullopt;
  return value;
}

}  // namespace

std::string htmlEscape(std::string_view text) {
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

namespace {

// The length of the UTF-8 sequence at the start of s, or 0 when it is no valid one.
std::size_t utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F)) return 0;  // overlong, surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) > 0x8F)) return 0;
    return 4;
  }
  return 0;
}

// Writes the HTML of one topic and keeps its bounds: it counts the characters the browser will
// lay out, per word, per line and per topic, and the topic's lines (see the top of this file).
// Past a bound nothing more is written, but every tag opened is closed.
class HtmlWriter {
 public:
  explicit HtmlWriter(std::string& out) : out_(out) {}

  // Around lines: a list's "<ul>", a fixed-pitch block's "<pre>".
  void beginGroup(std::string_view open, std::string_view close) {
    group_ = Tag{std::string(open), std::string(close), !full()};
    if (group_.emitted) out_ += open;
  }
  void endGroup() {
    if (group_.emitted) out_ += group_.close;
    group_ = Tag{};
  }

  // A line of the browser: open and close are its tags. fixed: a fixed-pitch line, which does
  // not wrap, so it needs no break opportunities.
  void beginLine(std::string_view open, std::string_view close, bool fixed = false) {
    line_ = Tag{std::string(open), std::string(close), !full()};
    fixed_ = fixed;
    lineChars_ = 0;
    wordChars_ = 0;
    if (!line_.emitted) return;
    ++lines_;
    out_ += open;
  }
  void endLine() {
    closeSpans();
    spans_.clear();
    if (line_.emitted) out_ += line_.close;
    line_ = Tag{};
  }
  void beginSpan(std::string open, std::string_view close) {
    spans_.push_back(Tag{std::move(open), std::string(close), writing()});
    if (spans_.back().emitted) out_ += spans_.back().open;
  }
  void endSpan() {
    if (spans_.empty()) return;
    if (spans_.back().emitted) out_ += spans_.back().close;
    spans_.pop_back();
  }

  // Text of the file, escaped and bounded.
  void text(std::string_view text) {
    while (!text.empty() && writing()) {
      if (lineChars_ == kHelpMaxLineChars) {
        if (lines_ >= kHelpMaxTopicLines) break;
        continueLine();
      }
      std::size_t n = utf8Length(text);
      const bool blank = text[0] == ' ' || text[0] == '\t';
      if (!blank && !fixed_ && wordChars_ == kHelpMaxWordChars) {
        out_ += "\u200B";
        wordChars_ = 0;
      }
      switch (text[0]) {
        case '&':
          out_ += "&amp;";
          break;
        case '<':
          out_ += "&lt;";
          break;
        case '>':
          out_ += "&gt;";
          break;
        case '"':
          out_ += "&quot;";
          break;
        case '\'':
          out_ += "&#39;";
          break;
        default:
          if (n == 0) {
            out_ += "\uFFFD";  // as the browser would show it, but counted here
            n = 1;
          } else {
            out_.append(text.substr(0, n));
          }
      }
      text.remove_prefix(n);
      wordChars_ = blank ? 0 : wordChars_ + 1;
      ++lineChars_;
      ++topicChars_;
    }
    if (!text.empty()) truncated_ = true;
  }

  // Text can still go into the current line.
  bool writing() const { return line_.emitted && topicChars_ < kHelpMaxTopicChars; }
  // No further line can start.
  bool full() const { return topicChars_ >= kHelpMaxTopicChars || lines_ >= kHelpMaxTopicLines; }
  bool truncated() const { return truncated_; }

 private:
  struct Tag {
    std::string open;
    std::string close;
    bool emitted = false;
  };

  void closeSpans() {
    for (auto it = spans_.rbegin(); it != spans_.rend(); ++it)
      if (it->emitted) out_ += it->close;
  }

  // The line is full: close it with its open spans and go on in a new line of its kind.
  void continueLine() {
    closeSpans();
    out_ += line_.close;
    out_ += line_.open;
    for (const Tag& span : spans_)
      if (span.emitted) out_ += span.open;
    ++lines_;
    lineChars_ = 0;
    wordChars_ = 0;
  }

  std::string& out_;
  Tag group_;
  Tag line_;
  std::vector<Tag> spans_;
  bool fixed_ = false;
  std::size_t wordChars_ = 0;
  std::size_t lineChars_ = 0;
  std::size_t topicChars_ = 0;
  std::size_t lines_ = 0;
  bool truncated_ = false;
};

// The target of a link, "[[" already passed and close the position of the "]]" that ends it:
// blanks, a context number or "contents", blanks, then "|" or the end. Only a few characters
// are looked at, so every "[[" of a line costs little, whatever follows it.
struct LinkTarget {
  std::int32_t context = 0;
  std::size_t bar = std::string_view::npos;  // where the label's "|" is, if there is one
};

std::optional<LinkTarget> parseLinkTarget(std::string_view text, std::size_t from,
                                          std::size_t close) {
  std::size_t i = from;
  while (i < close && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  while (i < close && i - start <= 10 && text[i] != ' ' && text[i] != '\t' && text[i] != '|') ++i;
  const std::string_view word = text.substr(start, i - start);
  while (i < close && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < close && text[i] != '|') return std::nullopt;
  std::optional<std::int32_t> context = word == "contents" ? 0 : parseContext(word);
  if (!context) return std::nullopt;
  return LinkTarget{*context, i < close ? i : std::string_view::npos};
}

// Inline markup of one piece of text, in one pass: the position of the next "]]" is found once
// and kept while it lies ahead, so a line full of "[[" is not searched again from each of them.
void inlineToHtml(std::string_view text, const HelpFileContents& file, HtmlWriter& out) {
  std::size_t nextClose = 0;
  bool closeKnown = false;
  std::size_t i = 0;
  while (i < text.size() && out.writing()) {
    if (text.substr(i).starts_with("**")) {
      // A "**" pairs with the next one, and the text between is used once, so this search
      // covers each character once.
      std::size_t close = text.find("**", i + 2);
      if (close != std::string_view::npos && close > i + 2) {
        out.beginSpan("<b>", "</b>");
        inlineToHtml(text.substr(i + 2, close - i - 2), file, out);
        out.endSpan();
        i = close + 2;
        continue;
      }
    } else if (text.substr(i).starts_with("[[")) {
      if (!closeKnown || (nextClose != std::string_view::npos && nextClose < i + 2)) {
        nextClose = text.find("]]", i + 2);
        closeKnown = true;
      }
      if (nextClose != std::string_view::npos) {
        if (std::optional<LinkTarget> link = parseLinkTarget(text, i + 2, nextClose)) {
          std::string_view label;
          if (link->bar != std::string_view::npos) {
            label = trimBlanks(text.substr(link->bar + 1, nextClose - link->bar - 1));
          } else if (const HelpTopic* topic = file.find(link->context)) {
            label = topic->title;
          }
          const std::string number = std::to_string(link->context);
          out.beginSpan("<a href=\"topic:" + number + "\">", "</a>");
          out.text(label.empty() ? "topic " + number : label);
          out.endSpan();
          i = nextClose + 2;
          continue;
        }
      }
    }
    // Plain text up to the next possible markup.
    std::size_t next = text.find_first_of("*[", i + 1);
    if (next == std::string_view::npos) next = text.size();
    out.text(text.substr(i, next - i));
    i = next;
  }
  if (i < text.size()) out.text(text.substr(i));  // past the topic's bound: marks it cut
}

std::string sectionAnchor(std::size_t index) { return "section-" + std::to_string(index + 1); }

}  // namespace

const HelpTopic* HelpFileContents::find(std::int32_t context) const {
  if (index.size() == topics.size()) {
    auto it = index.find(context);
    return it == index.end() ? nullptr : &topics[it->second];
  }
  for (const HelpTopic& topic : topics)
    if (topic.context == context) return &topic;
  return nullptr;
}

const HelpTopic* HelpFileContents::contents() const {
  if (const HelpTopic* topic = find(0)) return topic;
  return topics.empty() ? nullptr : &topics.front();
}

HelpFileContents parseHelpFile(std::string_view text) {
  HelpFileContents file;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    file.error = "line " + std::to_string(lineNumber) + ": " + why;
  };
  // A UTF-8 byte order mark is harmless; drop it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() && file.error.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("#")) continue;
    if (line.starts_with(kTopicDirective) &&
        (line.size() == kTopicDirective.size() || line[kTopicDirective.size()] == ' ' ||
         line[kTopicDirective.size()] == '\t')) {
      std::string_view rest = trimBlanks(line.substr(kTopicDirective.size()));
      std::size_t blank = rest.find_first_of(" \t");
      std::optional<std::int32_t> context = parseContext(rest.substr(0, blank));
      std::string_view title =
          blank == std::string_view::npos ? std::string_view() : trimBlanks(rest.substr(blank));
      if (!context) {
        fail("a topic needs a context number from 0 to 2147483647");
      } else if (title.empty()) {
        fail("topic " + std::to_string(*context) + " has no title");
      } else if (!file.index.emplace(*context, file.topics.size()).second) {
        fail("topic " + std::to_string(*context) + " is defined twice");
      } else {
        file.topics.push_back(HelpTopic{*context, std::string(title), {}});
      }
      continue;
    }
    if (line.starts_with("@")) {
      fail("unknown directive");
    } else if (file.topics.empty()) {
      if (!trimBlanks(line).empty()) fail("text before the first topic");
    } else {
      file.topics.back().body.emplace_back(line);
    }
  }
  if (file.error.empty() && file.topics.empty()) file.error = "the file holds no topic";
  return file;
}

std::string topicToHtml(const HelpTopic& topic, const HelpFileContents& file) {
  enum class Block { None, Paragraph, List, Fixed };
  Block open = Block::None;
  std::string html;
  HtmlWriter out(html);
  out.beginLine("<h2>", "</h2>\n");
  out.text(topic.title);
  out.endLine();
  // A topic of several sections opens with links to them, so a long topic (the contents) can be
  // read in any order; each heading carries the anchor its link names.
  std::vector<std::string_view> headings;
  for (std::string_view line : topic.body)
    if (line.starts_with("== ")) headings.push_back(trimBlanks(line.substr(3)));
  if (headings.size() >= 2) {
    out.beginLine("<p>", "</p>\n");
    out.text("In this topic:");
    out.endLine();
    out.beginGroup("<ul>\n", "</ul>\n");
    for (std::size_t i = 0; i < headings.size() && !out.full(); ++i) {
      out.beginLine("<li>", "</li>\n");
      out.beginSpan("<a href=\"#" + sectionAnchor(i) + "\">", "</a>");
      // Its markup kept, but never a link inside the link.
      if (headings[i].find("[[") == std::string_view::npos)
        inlineToHtml(headings[i], file, out);
      else
        out.text(headings[i]);
      out.endSpan();
      out.endLine();
    }
    out.endGroup();
  }
  std::size_t section = 0;
  auto close = [&] {
    switch (open) {
      case Block::Paragraph:
        out.endLine();
        break;
      case Block::List:
      case Block::Fixed:
        out.endGroup();
        break;
      case Block::None:
        break;
    }
    open = Block::None;
  };
  bool leftOut = false;
  for (std::string_view line : topic.body) {
    if (out.full()) {
      leftOut = true;
      break;
    }
    if (trimBlanks(line).empty()) {
      close();
    } else if (line.starts_with("| ") || line == "|") {
      if (open != Block::Fixed) {
        close();
        out.beginGroup("<pre>", "</pre>\n");
        open = Block::Fixed;
      }
      out.beginLine("", "\n", true);
      out.text(line.substr(line.size() > 1 ? 2 : 1));
      out.endLine();
    } else if (line.starts_with("== ")) {
      close();
      out.beginLine("<h3><a name=\"" + sectionAnchor(section++) + "\"></a>", "</h3>\n");
      inlineToHtml(trimBlanks(line.substr(3)), file, out);
      out.endLine();
    } else if (line.starts_with("* ")) {
      if (open != Block::List) {
        close();
        out.beginGroup("<ul>\n", "</ul>\n");
        open = Block::List;
      }
      out.beginLine("<li>", "</li>\n");
      inlineToHtml(trimBlanks(line.substr(2)), file, out);
      out.endLine();
    } else {
      if (open != Block::Paragraph) {
        close();
        out.beginLine("<p>", "</p>\n");
        open = Block::Paragraph;
      } else {
        out.text(" ");
      }
      inlineToHtml(trimBlanks(line), file, out);
    }
  }
  close();
  if (leftOut || out.truncated())
    html +=
        "<p><i>This topic is too long to be shown in full; the rest of it is left out.</i></p>\n";
  return html;
}

std::string shortTitle(std::string_view title) {
  constexpr std::size_t kMax = 200;
  if (title.size() <= kMax) return std::string(title);
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
  return std::string(title.substr(0, cut)) + "\u2026";
}

std::optional<std::int32_t> topicLinkTarget(std::string_view url) {
  constexpr std::string_view scheme = "topic:";
  if (!url.starts_with(scheme)) return std::nullopt;
  return parseContext(url.substr(scheme.size()));
}

bool HelpFileCache::Identity::operator==(const Identity& o) const {
  return device == o.device && inode == o.inode && size == o.size &&
         modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
         changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

std::shared_ptr<const HelpFileContents> HelpFileCache::load(const std::filesystem::path& path) {
  // O_NONBLOCK: a FIFO put in the file's place must not hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uintmax_t>(st.st_size) > kMaxHelpFileSize)
    return nullptr;
  const Identity identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  if (contents_ && path == path_ && identity == identity_) return contents_;

  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t have = 0;
  while (have < text.size()) {
    const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return nullptr;
    if (n == 0) break;  // shrunk while we read: parse what is there, and read again next time
    have += static_cast<std::size_t>(n);
  }
  text.resize(have);
  ++reads_;
  path_ = path;
  identity_ = have == static_cast<std::size_t>(st.st_size) ? identity : Identity{};
  contents_ = std::make_shared<const HelpFileContents>(parseHelpFile(text));
  return contents_;
}

}  // namespace sparvik
