// Our help engine: a non-modal window that shows one topic of the help file at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Help.h"

class QWidget;

namespace sparvik {

// The engine used when no test has put another in place; the window is made on first use.
HelpEngine& DefaultHelpEngine();

// Where a bare help file name is found: next to the executable, then in the installed data
// directory; never in the current directory. Empty when it is in neither place.
std::filesystem::path FindHelpFile(const std::string& fileName);

// The directories FindHelpFile looks in, in order. Relative entries are never searched, so the
// current directory cannot sneak in. Tests put their own temp dirs here; an empty list brings
// back the defaults (the executable's directory, then SPARVIK_DATADIR).
void SetHelpSearchDirs(std::vector<std::filesystem::path> dirs);
std::vector<std::filesystem::path> HelpSearchDirs();

// The help window once it has been made, else nullptr (HELP_QUIT never makes it).
QWidget* HelpWindowIfMade();

// The help file, parsed. The format is described at the top of HelpWindow.cpp and in
// help/FORMAT.md.
struct HelpTopic {
  std::int32_t context = 0;
  std::string title;
  std::vector<std::string> body;  // the topic's lines, markup still in them
};

struct HelpFileContents {
  std::vector<HelpTopic> topics;  // in file order
  std::string error;              // empty when the whole file was understood

  const HelpTopic* Find(std::int32_t context) const;
  const HelpTopic* Contents() const;  // context 0, else the first topic
};

HelpFileContents ParseHelpFile(std::string_view text);

// One topic as HTML for the browser. Every piece of the file's text is escaped; the only
// links made are "topic:<number>" links to topics of the same file.
std::string TopicToHtml(const HelpTopic& topic, const HelpFileContents& file);

// The context number a "topic:" link names, or nothing for any other link.
std::optional<std::int32_t> TopicLinkTarget(std::string_view url);

}  // namespace sparvik
