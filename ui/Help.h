// The application's help command, the program's only way to its help file. The engine behind
// it is our help window; tests put a recorder in its place.
#pragma once

#include <cstdint>
#include <string>

namespace sparvik {

inline constexpr std::uint16_t HELP_CONTEXT = 1;  // show the topic of a context number
inline constexpr std::uint16_t HELP_QUIT = 2;     // close the help window
inline constexpr std::uint16_t HELP_INDEX = 3;    // show the contents topic

class HelpEngine {
 public:
  virtual ~HelpEngine() = default;
  virtual void Command(const std::string& helpFile, std::uint16_t command, std::int32_t data) = 0;
};

// The application's help file name: a bare file name, empty until start-up names it.
void SetHelpFile(std::string fileName);
const std::string& HelpFile();

// Tests install a recorder (not owned); nullptr brings back the default engine.
void SetHelpEngine(HelpEngine* engine);
// The engine used when no test has put another in place, made on first use. The main window
// names its help window here: this layer sits below the windows and knows none of them.
void SetDefaultHelpEngine(HelpEngine& (*engine)());

// Forwards to the engine when a help file is named; otherwise does nothing.
void HelpCommand(std::uint16_t command, std::int32_t data);

}  // namespace sparvik
