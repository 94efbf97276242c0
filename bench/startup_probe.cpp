// Start-up of the main window against a bare QMainWindow holding a four-tab QTabWidget: each
// is built, (for Sparvik) computed, shown and painted once, timed to its first paint.
//
//   startup_probe            in-process runs of both, alternating, then one fresh process
//                            of each for cold start and peak memory; prints both and the ratios
//   startup_probe --figures  the same, printed as "<name> <value>" lines for bench/run-all.sh
//   startup_probe --child=bare|main   one cold start, prints "<window us> <process us> <peak RSS
//                                     kB>": the window from its constructor, the process from
//                                     main() (the application object included)
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "about/ProgramPicture.h"
#include "app/Reflmain.h"

namespace {

// Notes the first paint of the widget it watches.
class PaintWatch : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

std::unique_ptr<QMainWindow> bareWindow(QTabWidget*& tabs) {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle(QStringLiteral("Bare"));
  tabs = new QTabWidget(window.get());
  for (const char* caption : {"Return Loss Calculator", "Mismatch Error Limits", "Log <=> Linear",
                              "Fundamental Constants"})
    tabs->addTab(new QWidget, QLatin1String(caption));
  window->setCentralWidget(tabs);
  window->resize(641, 334);
  return window;
}

void showAndPaint(QMainWindow& window, QTabWidget& tabs) {
  PaintWatch watch;
  tabs.installEventFilter(&watch);
  window.show();
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  tabs.removeEventFilter(&watch);
}

// Microseconds from the first constructor call to the first paint.
double timeBare() {
  QElapsedTimer clock;
  clock.start();
  QTabWidget* tabs = nullptr;
  auto window = bareWindow(tabs);
  showAndPaint(*window, *tabs);
  return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
}

double timeMain() {
  QElapsedTimer clock;
  clock.start();
  auto window = std::make_unique<sparvik::TReflect>();
  showAndPaint(*window, *window->TabbedNotebook1);
  return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

long peakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct ColdStart {
  using Times = std::vector<double>;
  Times window, process, rss;
};

// One fresh process of the probe; false when it could not be run.
bool runChild(const char* self, const char* kind, ColdStart& into) {
  const std::string command = std::string("'") + self + "' --child=" + kind + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  double window = 0, process = 0;
  long rss = 0;
  const bool read = std::fscanf(pipe, "%lf %lf %ld", &window, &process, &rss) == 3;
  if (pclose(pipe) != 0 || !read) return false;
  into.window.push_back(window);
  into.process.push_back(process);
  into.rss.push_back(static_cast<double>(rss));
  return true;
}

double least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;  // Sparvik reads a settings file of its own here, never the user's
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  const char* child = nullptr;
  bool figures = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--child=", 8) == 0) child = argv[i] + 8;
    if (std::strcmp(argv[i], "--figures") == 0) figures = true;
  }

  QApplication app(argc, argv);
  if (child != nullptr) {
    // The program's icon, as its main() sets it before the window: the icon is the program's
    // start-up cost too, though drawn only when the platform asks for it.
    if (std::strcmp(child, "main") == 0) QApplication::setWindowIcon(sparvik::ProgramIcon());
    std::unique_ptr<QMainWindow> window;
    QElapsedTimer clock;
    clock.start();
    if (std::strcmp(child, "main") == 0) {
      auto reflect = std::make_unique<sparvik::TReflect>();
      QTabWidget* tabs = reflect->TabbedNotebook1;
      window = std::move(reflect);
      showAndPaint(*window, *tabs);
    } else {
      QTabWidget* tabs = nullptr;
      window = bareWindow(tabs);
      showAndPaint(*window, *tabs);
    }
    std::printf("%.1f %.1f %ld\n", static_cast<double>(clock.nsecsElapsed()) / 1000.0,
                static_cast<double>(sinceMain.nsecsElapsed()) / 1000.0, peakRssKb());
    return 0;
  }

  // Both once untimed, so neither pays alone for what the first window of a process loads.
  timeBare();
  timeMain();
  constexpr int kRuns = 21;
  std::vector<double> bare, main;
  for (int run = 0; run < kRuns; ++run) {
    bare.push_back(timeBare());
    main.push_back(timeMain());
  }
  const double bareMedian = median(bare);
  const double mainMedian = median(main);

  constexpr int kChildren = 11;
  ColdStart bareCold, mainCold;
  for (int run = 0; run < kChildren; ++run) {
    runChild(argv[0], "bare", bareCold);
    runChild(argv[0], "main", mainCold);
  }
  const bool cold = !bareCold.window.empty() && !mainCold.window.empty();

  if (figures) {
    std::printf("inprocess_runs %d\n", kRuns);
    std::printf("inprocess_bare_us %.1f\ninprocess_main_us %.1f\ninprocess_ratio %.2f\n",
                bareMedian, mainMedian, mainMedian / bareMedian);
    if (!cold) return 0;
    // Fresh processes: the least of the runs is the least disturbed by the rest of the machine;
    // the median is there too.
    std::printf("fresh_runs %d\n", kChildren);
    const std::pair<const char*, ColdStart::Times ColdStart::*> spans[] = {
        {"window", &ColdStart::window}, {"process", &ColdStart::process}};
    for (const auto& [name, times] : spans) {
      const std::vector<double>& b = bareCold.*times;
      const std::vector<double>& m = mainCold.*times;
      std::printf("%s_bare_us %.1f\n%s_main_us %.1f\n%s_ratio %.2f\n", name, least(b), name,
                  least(m), name, least(m) / least(b));
      std::printf("%s_median_ratio %.2f\n", name, median(m) / median(b));
    }
    std::printf("rss_bare_kb %.0f\nrss_main_kb %.0f\nrss_ratio %.2f\n", median(bareCold.rss),
                median(mainCold.rss), median(mainCold.rss) / median(bareCold.rss));
    return 0;
  }

  std::printf("in-process, median of %d runs each (window built, computed, first painted):\n",
              kRuns);
  std::printf("  bare QMainWindow + 4-tab QTabWidget  %10.1f us\n", bareMedian);
  std::printf("  Sparvik main window                  %10.1f us\n", mainMedian);
  std::printf("  ratio                                %10.2f   (target <= 1.30)\n",
              mainMedian / bareMedian);
  if (!cold) {
    std::printf("fresh processes: could not be run\n");
    return 0;
  }
  // The least of the runs is the least disturbed by whatever else the machine does.
  std::printf("fresh process each, %d runs (the first window of its process), least / median:\n",
              kChildren);
  std::printf(
      "  window only      bare %8.1f / %8.1f us   main %8.1f / %8.1f us   ratio %.2f / %.2f\n",
      least(bareCold.window), median(bareCold.window), least(mainCold.window),
      median(mainCold.window), least(mainCold.window) / least(bareCold.window),
      median(mainCold.window) / median(bareCold.window));
  std::printf(
      "  from main()      bare %8.1f / %8.1f us   main %8.1f / %8.1f us   ratio %.2f / %.2f\n",
      least(bareCold.process), median(bareCold.process), least(mainCold.process),
      median(mainCold.process), least(mainCold.process) / least(bareCold.process),
      median(mainCold.process) / median(bareCold.process));
  std::printf(
      "  peak RSS         bare %8.0f kB             main %8.0f kB             ratio %.2f"
      "   (target <= 1.20)\n",
      median(bareCold.rss), median(mainCold.rss), median(mainCold.rss) / median(bareCold.rss));
  return 0;
}
