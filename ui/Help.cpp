// The application's help command: it names the help file and hands each command to the engine.
#include "ui/Help.h"

#include <utility>

namespace sparvik {

namespace {
std::string helpFile;
HelpEngine* installed = nullptr;
HelpEngine& (*fallback)() = nullptr;
}  // namespace

void SetHelpFile(std::string fileName) { helpFile = std::move(fileName); }

const std::string& HelpFile() { return helpFile; }

void SetHelpEngine(HelpEngine* engine) { installed = engine; }

void SetDefaultHelpEngine(HelpEngine& (*engine)()) { fallback = engine; }

void HelpCommand(std::uint16_t command, std::int32_t data) {
  // Without a help file name the command goes nowhere, as before start-up has named it.
  if (helpFile.empty()) return;
  if (installed != nullptr)
    installed->Command(helpFile, command, data);
  else if (fallback != nullptr)
    fallback().Command(helpFile, command, data);
}

}  // namespace sparvik
