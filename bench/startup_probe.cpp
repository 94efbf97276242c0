// Start-up of the main window against a bare QMainWindow holding a four-tab QTabWidget: each
// is built, (for Sparvik) computed, shown and painted once, timed to its first paint.
//
//   startup_probe            in-process runs of both, alternating, then one fresh process
//                            of each for cold start and peak memory; prints both and the ratios
//   startup_probe --child=bare|main   one cold start, prints "<microseconds> <peak RSS kB>"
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
#include <vector>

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

std::unique_ptr<QMainWindow> BareWindow(QTabWidget*& tabs) {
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

void ShowAndPaint(QMainWindow& window, QTabWidget& tabs) {
  PaintWatch watch;
  tabs.installEventFilter(&watch);
  window.show();
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  tabs.removeEventFilter(&watch);
}

// Microseconds from the first constructor call to the first paint.
double TimeBare() {
  QElapsedTimer clock;
  clock.start();
  QTabWidget* tabs = nullptr;
  auto window = BareWindow(tabs);
  ShowAndPaint(*window, *tabs);
  return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
}

double TimeMain() {
  QElapsedTimer clock;
  clock.start();
  auto window = std::make_unique<sparvik::TReflect>();
  ShowAndPaint(*window, *window->TabbedNotebook1);
  return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One fresh process of the probe; false when it could not be run.
bool RunChild(const char* self, const char* kind, double& micros, long& rssKb) {
  const std::string command = std::string("'") + self + "' --child=" + kind;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  const bool read = std::fscanf(pipe, "%lf %ld", &micros, &rssKb) == 2;
  return pclose(pipe) == 0 && read;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;  // Sparvik reads a settings file of its own here, never the user's
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  const char* child = nullptr;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--child=", 8) == 0) child = argv[i] + 8;

  QApplication app(argc, argv);
  if (child != nullptr) {
    std::unique_ptr<QMainWindow> window;
    QElapsedTimer clock;
    clock.start();
    if (std::strcmp(child, "main") == 0) {
      auto reflect = std::make_unique<sparvik::TReflect>();
      QTabWidget* tabs = reflect->TabbedNotebook1;
      window = std::move(reflect);
      ShowAndPaint(*window, *tabs);
    } else {
      QTabWidget* tabs = nullptr;
      window = BareWindow(tabs);
      ShowAndPaint(*window, *tabs);
    }
    std::printf("%.1f %ld\n", static_cast<double>(clock.nsecsElapsed()) / 1000.0, PeakRssKb());
    return 0;
  }

  // Both once untimed, so neither pays alone for what the first window of a process loads.
  TimeBare();
  TimeMain();
  constexpr int kRuns = 21;
  std::vector<double> bare, main;
  for (int run = 0; run < kRuns; ++run) {
    bare.push_back(TimeBare());
    main.push_back(TimeMain());
  }
  const double bareMedian = Median(bare);
  const double mainMedian = Median(main);
  std::printf("in-process, median of %d runs each (window built, computed, first painted):\n",
              kRuns);
  std::printf("  bare QMainWindow + 4-tab QTabWidget  %10.1f us\n", bareMedian);
  std::printf("  Sparvik main window                  %10.1f us\n", mainMedian);
  std::printf("  ratio                                %10.2f   (target <= 1.30)\n",
              mainMedian / bareMedian);

  constexpr int kChildren = 5;
  std::vector<double> bareCold, mainCold;
  std::vector<double> bareRss, mainRss;
  for (int run = 0; run < kChildren; ++run) {
    double micros = 0;
    long rss = 0;
    if (RunChild(argv[0], "bare", micros, rss)) {
      bareCold.push_back(micros);
      bareRss.push_back(static_cast<double>(rss));
    }
    if (RunChild(argv[0], "main", micros, rss)) {
      mainCold.push_back(micros);
      mainRss.push_back(static_cast<double>(rss));
    }
  }
  if (bareCold.empty() || mainCold.empty()) {
    std::printf("fresh processes: could not be run\n");
    return 0;
  }
  std::printf("fresh process each, median of %d (first window of the process):\n", kChildren);
  std::printf("  bare   %10.1f us   peak RSS %8.0f kB\n", Median(bareCold), Median(bareRss));
  std::printf("  main   %10.1f us   peak RSS %8.0f kB\n", Median(mainCold), Median(mainRss));
  std::printf("  ratio  %10.2f      RSS ratio %6.2f   (targets <= 1.30, <= 1.20)\n",
              Median(mainCold) / Median(bareCold), Median(mainRss) / Median(bareRss));
  return 0;
}
