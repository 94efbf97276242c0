// The help file's format, without Qt: SPARVIK.HLP parsed into topics, a topic turned into HTML.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sparvik {

// The help file, parsed. The format is described at the top of HelpFile.cpp and in
// help/FORMAT.md.
struct HelpTopic {
  std::int32_t context = 0;
  std::string title;
  std::vector<std::string> body;  // the topic's lines, markup still in them
};

struct HelpFileContents {
  std::vector<HelpTopic> topics;  // in file order
  std::string error;              // empty when the whole file was understood

  const HelpTopic* find(std::int32_t context) const;
  const HelpTopic* contents() const;  // context 0, else the first topic
};

HelpFileContents parseHelpFile(std::string_view text);

// One topic as HTML for the browser. Every piece of the file's text is escaped; the only
// links made are "topic:<number>" links to topics of the same file.
std::string topicToHtml(const HelpTopic& topic, const HelpFileContents& file);

// The context number a "topic:" link names, or nothing for any other link.
std::optional<std::int32_t> topicLinkTarget(std::string_view url);

// Text made safe to put into HTML: & < > " and ' become entities.
std::string htmlEscape(std::string_view text);

}  // namespace sparvik
