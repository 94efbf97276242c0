// The application's help command, the program's only way to its help file. The engine behind
// it is our help window; tests put a recorder in its place.
#pragma once

#include <cstdint>
#include <string>

namespace sparvik {

inline constexpr std::uint16_t kHelpContext = 1;  // show the topic of a context number
inline constexpr std::uint16_t kHelpQuit = 2;     // close the help window
inline constexpr std::uint16_t kHelpIndex = 3;    // show the contents topic

class HelpEngine {
 public:
  virtual ~HelpEngine() = default;
  virtual void run(const std::string& helpFile, std::uint16_t command, std::int32_t data) = 0;
};

// The application's help file name: a bare file name, empty until start-up names it.
void setHelpFileName(std::string fileName);
const std::string& helpFileName();

// Tests install a recorder (not owned); nullptr brings back the default engine.
void setHelpEngine(HelpEngine* engine);
// The engine used when no test has put another in place, made on first use. The main window
// names its help window here: this layer sits below the windows and knows none of them.
void setDefaultHelpEngine(HelpEngine& (*engine)());

// Forwards to the engine when a help file is named; otherwise does nothing.
void helpCommand(std::uint16_t command, std::int32_t data);

}  // namespace sparvik
