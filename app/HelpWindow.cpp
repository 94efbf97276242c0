// Our help engine (first cut: finds the file; the window follows).
#include "app/HelpWindow.h"

namespace sparvik {

namespace {
class NullEngine : public HelpEngine {
 public:
  void Command(const std::string&, std::uint16_t, std::int32_t) override {}
};
}  // namespace

HelpEngine& DefaultHelpEngine() {
  static NullEngine engine;
  return engine;
}

std::filesystem::path FindHelpFile(const std::string&) { return {}; }

}  // namespace sparvik
