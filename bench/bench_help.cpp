// A Help press on the worst help files under the 4 MiB limit, through the real help window, in
// the time of the process (it all runs on the one thread):
// the file read and parsed (cold: the file has just changed) or kept (warm), the topic rendered,
// and the browser's whole layout of it, painted. The parse and the render alone show where the
// time goes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HelpFile.h"
#include "app/HelpWindow.h"
#include "ui/Help.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSize = sparvik::kMaxHelpFileSize;

struct Case {
  const char* name;
  std::string text;
  std::int32_t shown;  // the context number asked for
};

std::string filledTo(std::string head, char c) {
  head.resize(kSize, c);
  return head;
}

std::vector<Case> makeCases() {
  std::vector<Case> cases;
  // As many topics as fit: the last one is asked for.
  std::string many;
  std::int32_t last = 0;
  for (std::int32_t n = 0;; ++n) {
    const std::string line = "@topic " + std::to_string(n) + " T\n";
    if (many.size() + line.size() > kSize) break;
    many += line;
    last = n;
  }
  cases.push_back({"ManyTopics", many, last});
  cases.push_back({"OpenBrackets", filledTo("@topic 0 T\n", '['), 0});
  std::string closed = filledTo("@topic 0 T\n", '[');
  closed.replace(closed.size() - 2, 2, "]]");
  cases.push_back({"OpenBracketsClosedAtEnd", closed, 0});
  cases.push_back({"OneWord", filledTo("@topic 0 T\n", 'x'), 0});
  std::string items = "@topic 0 T\n";
  while (items.size() + 4 < kSize) items += "* a\n";
  cases.push_back({"ManyShortLines", items, 0});
  std::string prose = "@topic 0 T\n";
  while (prose.size() + 64 < kSize) prose += "Some words of a **long** topic, [[0]] and more.\n\n";
  cases.push_back({"OneTopicOfProse", prose, 0});
  return cases;
}

const std::vector<Case>& allCases() {
  static const std::vector<Case> cases = makeCases();
  return cases;
}

QTemporaryDir* helpDir = nullptr;

QTextBrowser* findBrowser() {
  QWidget* window = sparvik::helpWindowIfMade();
  return window == nullptr ? nullptr
                           : window->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
}

// A Help press and everything until the topic is laid out whole and painted.
void press(std::int32_t context) {
  sparvik::helpCommand(sparvik::kHelpContext, context);
  QTextBrowser* browser = findBrowser();
  benchmark::DoNotOptimize(browser->document()->documentLayout()->documentSize());
  QCoreApplication::processEvents();
}

void BM_HelpPress(benchmark::State& state, std::size_t index, bool cold) {
  const Case& c = allCases()[index];
  const fs::path path = fs::path(helpDir->path().toStdString()) / "SPARVIK.HLP";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << c.text;
  }
  press(c.shown);  // the window made, the file known
  if (findBrowser()->toPlainText().isEmpty()) state.SkipWithError("nothing shown");
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      // A change of the file's times is a change of the file: it is read again.
      ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
      state.ResumeTiming();
    }
    press(c.shown);
  }
  state.counters["blocks"] = findBrowser()->document()->blockCount();
}

void BM_HelpParse(benchmark::State& state, std::size_t index) {
  std::size_t topics = 0;
  for (auto _ : state) topics = sparvik::parseHelpFile(allCases()[index].text).topics.size();
  state.counters["topics"] = static_cast<double>(topics);
}

void BM_HelpRender(benchmark::State& state, std::size_t index) {
  const Case& c = allCases()[index];
  const sparvik::HelpFileContents file = sparvik::parseHelpFile(c.text);
  const sparvik::HelpTopic* topic = file.find(c.shown);
  for (auto _ : state) benchmark::DoNotOptimize(sparvik::topicToHtml(*topic, file));
}

void registerAll() {
  for (std::size_t i = 0; i < allCases().size(); ++i) {
    const std::string name = allCases()[i].name;
    benchmark::RegisterBenchmark(("BM_HelpPressCold/" + name).c_str(), BM_HelpPress, i, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_HelpPressWarm/" + name).c_str(), BM_HelpPress, i, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_HelpParse/" + name).c_str(), BM_HelpParse, i)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_HelpRender/" + name).c_str(), BM_HelpRender, i)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  helpDir = &dir;
  sparvik::setHelpSearchDirs({fs::path(dir.path().toStdString())});
  sparvik::setHelpFileName("SPARVIK.HLP");
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sparvik::helpCommand(sparvik::kHelpQuit, 0);
  return 0;
}
