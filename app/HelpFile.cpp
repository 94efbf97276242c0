// The help file's format: parsing SPARVIK.HLP and turning a topic into HTML. No Qt here.
//
// The format, and why nothing in a file can reach outside it, is described in help/FORMAT.md.
#include "app/HelpFile.h"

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

std::optional<std::int32_t> linkContext(std::string_view target) {
  target = trimBlanks(target);
  if (target == "contents") return 0;
  return parseContext(target);
}

// Inline markup of one piece of text to HTML.
std::string inlineToHtml(std::string_view text, const HelpFileContents& file) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i).starts_with("**")) {
      std::size_t close = text.find("**", i + 2);
      if (close != std::string_view::npos && close > i + 2) {
        out += "<b>" + inlineToHtml(text.substr(i + 2, close - i - 2), file) + "</b>";
        i = close + 2;
        continue;
      }
    } else if (text.substr(i).starts_with("[[")) {
      std::size_t close = text.find("]]", i + 2);
      if (close != std::string_view::npos) {
        std::string_view inner = text.substr(i + 2, close - i - 2);
        std::size_t bar = inner.find('|');
        std::optional<std::int32_t> context = linkContext(inner.substr(0, bar));
        if (context) {
          std::string label;
          if (bar != std::string_view::npos) {
            label = std::string(trimBlanks(inner.substr(bar + 1)));
          } else if (const HelpTopic* topic = file.find(*context)) {
            label = topic->title;
          }
          if (label.empty()) label = "topic " + std::to_string(*context);
          out += "<a href=\"topic:" + std::to_string(*context) + "\">" + htmlEscape(label) + "</a>";
          i = close + 2;
          continue;
        }
      }
    }
    // Plain text up to the next possible markup.
    std::size_t next = text.find_first_of("*[", i + 1);
    if (next == std::string_view::npos) next = text.size();
    out += htmlEscape(text.substr(i, next - i));
    i = next;
  }
  return out;
}

}  // namespace

const HelpTopic* HelpFileContents::find(std::int32_t context) const {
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
      } else if (file.find(*context) != nullptr) {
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
  std::string html = "<h2>" + htmlEscape(topic.title) + "</h2>\n";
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
    if (trimBlanks(line).empty()) {
      close();
    } else if (line.starts_with("| ") || line == "|") {
      if (open != Block::Fixed) {
        close();
        html += "<pre>";
        open = Block::Fixed;
      }
      html += htmlEscape(line.substr(line.size() > 1 ? 2 : 1)) + "\n";
    } else if (line.starts_with("== ")) {
      close();
      html += "<h3>" + inlineToHtml(trimBlanks(line.substr(3)), file) + "</h3>\n";
    } else if (line.starts_with("* ")) {
      if (open != Block::List) {
        close();
        html += "<ul>\n";
        open = Block::List;
      }
      html += "<li>" + inlineToHtml(trimBlanks(line.substr(2)), file) + "</li>\n";
    } else {
      if (open != Block::Paragraph) {
        close();
        html += "<p>";
        open = Block::Paragraph;
      } else {
        html += ' ';
      }
      html += inlineToHtml(trimBlanks(line), file);
    }
  }
  close();
  return html;
}

std::optional<std::int32_t> topicLinkTarget(std::string_view url) {
  constexpr std::string_view scheme = "topic:";
  if (!url.starts_with(scheme)) return std::nullopt;
  return parseContext(url.substr(scheme.size()));
}

}  // namespace sparvik
