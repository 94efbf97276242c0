// The application's help command: it names the help file and hands each command to the engine.
#include "ui/Help.h"

#include <utility>

namespace sparvik {

namespace {
std::string helpFile;
HelpEngine* installed = nullptr;
HelpEngine& (*fallback)() = nullptr;
}  // namespace

void setHelpFileName(std::string fileName) { helpFile = std::move(fileName); }

const std::string& helpFileName() { return helpFile; }

void setHelpEngine(HelpEngine* engine) { installed = engine; }

void setDefaultHelpEngine(HelpEngine& (*engine)()) { fallback = engine; }

void helpCommand(std::uint16_t command, std::int32_t data) {
  // Without a help file name the command goes nowhere, as before start-up has named it.
  if (helpFile.empty()) return;
  if (installed != nullptr)
    installed->run(helpFile, command, data);
  else if (fallback != nullptr)
    fallback().run(helpFile, command, data);
}

}  // namespace sparvik
