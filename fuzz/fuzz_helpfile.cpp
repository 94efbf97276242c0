// The help file fuzzer: arbitrary bytes as SPARVIK.HLP, parsed, and every topic rendered.
//
// The HTML may hold only the renderer's own tags, with every link a "topic:" link; it must be
// valid UTF-8 (the browser is given nothing to guess about); no line or word of it may pass the
// layout bounds, nor the topic its bound; and find must agree with the topics' order. The run
// gives this target a short per-input timeout (fuzz/fuzz_helpfile.options), so a parse or a
// render that is slower than linear shows as a hang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/HelpFile.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_helpfile: %s\n", what);
    std::abort();
  }
}

bool ourTag(std::string_view tag) {
  static const char* const kTags[] = {"<h2>", "</h2>", "<h3>", "</h3>", "<p>",   "</p>",
                                      "<ul>", "</ul>", "<li>", "</li>", "<pre>", "</pre>",
                                      "<b>",  "</b>",  "<i>",  "</i>",  "</a>"};
  for (const char* t : kTags)
    if (tag == t) return true;
  // A topic's section list links to anchors on its own headings.
  for (std::string_view prefix :
       {std::string_view("<a name=\"section-"), std::string_view("<a href=\"#section-")}) {
    if (!tag.starts_with(prefix) || !tag.ends_with("\">")) continue;
    const std::string_view number = tag.substr(prefix.size(), tag.size() - prefix.size() - 2);
    return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
  }
  constexpr std::string_view kLink = "<a href=\"topic:";
  if (tag.substr(0, kLink.size()) != kLink || tag.size() < kLink.size() + 3) return false;
  const std::string_view url = tag.substr(9, tag.size() - 11);  // between the quotes
  return tag.substr(tag.size() - 2) == "\">" && sparvik::topicLinkTarget(url).has_value();
}

// Walks the HTML: tags, entities, UTF-8, and the laid-out lengths.
void checkHtml(const std::string& html) {
  std::size_t line = 0;
  std::size_t word = 0;
  std::size_t lines = 0;
  std::size_t total = 0;
  bool fixed = false;
  bool afterGroup = false;  // "<ul>", "</ul>" and "</pre>" end their own line: no layout line
  for (std::size_t i = 0; i < html.size();) {
    const unsigned char c = static_cast<unsigned char>(html[i]);
    if (c == '\n') {
      check(line <= sparvik::kHelpMaxLineChars, "a line longer than the bound");
      if (!afterGroup) ++lines;
      afterGroup = false;
      line = word = 0;
      ++i;
      continue;
    }
    afterGroup = false;
    if (c == '<') {
      const std::size_t end = html.find('>', i);
      check(end != std::string::npos, "an unclosed tag");
      const std::string_view tag(html.data() + i, end + 1 - i);
      check(ourTag(tag), "a tag the renderer does not make");
      if (tag == "<pre>") fixed = true;
      if (tag == "</pre>") fixed = false;
      afterGroup = tag == "<ul>" || tag == "</ul>" || tag == "</pre>";
      i = end + 1;
      continue;
    }
    check(c != '>' && c != '"' && c != '\'', "an unescaped character");
    std::size_t n = 1;
    if (c == '&') {
      const std::size_t end = html.find(';', i);
      check(end != std::string::npos && end - i <= 5, "a broken entity");
      const std::string_view entity(html.data() + i, end + 1 - i);
      check(entity == "&amp;" || entity == "&lt;" || entity == "&gt;" || entity == "&quot;" ||
                entity == "&#39;",
            "an entity the renderer does not make");
      n = entity.size();
    } else if (c >= 0x80) {
      n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      check(c >= 0xC2 && c <= 0xF4 && i + n <= html.size(), "invalid UTF-8");
      for (std::size_t k = 1; k < n; ++k)
        check((static_cast<unsigned char>(html[i + k]) & 0xC0) == 0x80, "invalid UTF-8");
      if (html.compare(i, 3, "\u200B") == 0) {
        word = 0;
        i += n;
        continue;
      }
    }
    word = c == ' ' || c == '\t' ? 0 : word + 1;
    check(fixed || word <= sparvik::kHelpMaxWordChars, "a word longer than the bound");
    ++line;
    ++total;
    i += n;
  }
  check(total <= sparvik::kHelpMaxTopicChars + 100, "a topic longer than its bound");
  check(lines <= sparvik::kHelpMaxTopicLines + 3, "a topic of more lines than its bound");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > sparvik::kMaxHelpFileSize) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sparvik::HelpFileContents file = sparvik::parseHelpFile(text);
  check(file.error.empty() || file.error.size() < 100, "an error message that quotes the file");
  for (std::size_t i = 0; i < file.topics.size(); ++i) {
    const sparvik::HelpTopic& topic = file.topics[i];
    check(file.find(topic.context) == &topic, "find disagrees with the topics");
    checkHtml(sparvik::topicToHtml(topic, file));
    check(sparvik::shortTitle(topic.title).size() <= 203, "a window title too long");
  }
  return 0;
}
