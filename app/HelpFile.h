// The help file's format, without Qt: SPARVIK.HLP parsed into topics, a topic turned into HTML.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sparvik {

// The help file, parsed. The format is described in help/FORMAT.md.
struct HelpTopic {
  std::int32_t context = 0;
  std::string title;
  std::vector<std::string> body;  // the topic's lines, markup still in them
};

struct HelpFileContents {
  std::vector<HelpTopic> topics;  // in file order
  std::string error;              // empty when the whole file was understood
  // Context number to index in topics, filled by parseHelpFile; find scans topics when it does
  // not match them (contents built by hand).
  std::unordered_map<std::int32_t, std::size_t> index;

  const HelpTopic* find(std::int32_t context) const;
  const HelpTopic* contents() const;  // context 0, else the first topic
};

// Linear in the size of the text.
HelpFileContents parseHelpFile(std::string_view text);

// What the renderer lets through to the browser's layout, whatever the file holds (its cost
// grows faster than the length of a line or a word). See help/FORMAT.md.
inline constexpr std::size_t kHelpMaxWordChars = 64;    // then an invisible break opportunity
inline constexpr std::size_t kHelpMaxLineChars = 4096;  // then the line goes on in a new one
inline constexpr std::size_t kHelpMaxTopicChars = 256u << 10;  // then the rest is left out
inline constexpr std::size_t kHelpMaxTopicLines = 2048;        // likewise

// One topic as HTML for the browser, linear in the topic's size. Every piece of the file's text
// is escaped (invalid UTF-8 shown as U+FFFD); the only links made are "topic:<number>" links to
// topics of the same file.
std::string topicToHtml(const HelpTopic& topic, const HelpFileContents& file);

// A topic's title cut to a length fit for a window title.
std::string shortTitle(std::string_view title);

// The largest help file read; anything beyond is not a help file of ours.
inline constexpr std::uintmax_t kMaxHelpFileSize = 4u << 20;

// The parsed help file, kept between help commands: the file is read and parsed again only when
// another file stands at the path or it has changed (device, inode, size, modification or change
// time).
class HelpFileCache {
 public:
  // nullptr when the file cannot be read, is no regular file or is larger than
  // kMaxHelpFileSize. A file that does not parse comes back with its error set.
  std::shared_ptr<const HelpFileContents> load(const std::filesystem::path& path);
  // How many times a file was actually read and parsed (for tests).
  std::size_t reads() const { return reads_; }

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    std::timespec modified{};
    std::timespec changed{};
    bool operator==(const Identity&) const;
  };
  std::filesystem::path path_;
  Identity identity_;
  std::shared_ptr<const HelpFileContents> contents_;
  std::size_t reads_ = 0;
};

// The context number a "topic:" link names, or nothing for any other link.
std::optional<std::int32_t> topicLinkTarget(std::string_view url);

// Text made safe to put into HTML: & < > " and ' become entities.
std::string htmlEscape(std::string_view text);

}  // namespace sparvik
