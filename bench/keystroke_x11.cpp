// From a key press to the last pixel it changes on a real X server, for the first input of the
// return loss page against a bare window holding one QLineEdit, in the same process, taking
// turns. Two more windows, an edit whose every change sets the texts of twelve plain read-only
// QLineEdits or twelve framed QLabels, show what Qt's own widgets cost for as many results. XTEST
// presses the key as a keyboard would; DAMAGE reports every rectangle the server draws into either
// window, read by a thread of its own so that nothing delays the reading.
//
//   bench_keystroke_x11 [--figures] [--runs=N] [--side=bare|main|edits|labels] [--phases]
//
// --side presses the keys into one window only, so a profiler sees one side's work alone.
// --phases also prints, per side, when the key reached a widget and was handled, when the
// repaint began, its first and last paint event, when it was flushed, and the last pixel.
// Needs DISPLAY (e.g. Xvfb); runs on the xcb platform with a settings directory of its own.
// The keys alternate between "5" and Backspace, so each one changes the text and recomputes.
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include "app/Reflmain.h"

// Xlib after Qt: its macros (Bool, Status, None) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Drawn {
  Drawable window;
  Clock::time_point when;
  long pixels;
};

// Reads the DAMAGE events of the watched windows on a connection of its own.
class DamageWatch {
 public:
  explicit DamageWatch(std::vector<Window> windows) {
    display_ = XOpenDisplay(nullptr);
    int error = 0;
    XDamageQueryExtension(display_, &event_, &error);
    for (Window window : windows) XDamageCreate(display_, window, XDamageReportRawRectangles);
    XSync(display_, False);
    thread_ = std::thread([this] { run(); });
  }
  ~DamageWatch() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(display_);
  }

  void clear() {
    std::lock_guard lock(mutex_);
    drawn_.clear();
  }
  std::vector<Drawn> drawing() {
    std::lock_guard lock(mutex_);
    return drawn_;
  }

 private:
  void run() {
    while (!stop_) {
      if (XPending(display_) == 0) {
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, 20);
        if (XPending(display_) == 0) continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != event_ + XDamageNotify) continue;
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      std::lock_guard lock(mutex_);
      drawn_.push_back(
          {damage.drawable, Clock::now(), long(damage.area.width) * long(damage.area.height)});
    }
  }

  Display* display_ = nullptr;
  int event_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Drawn> drawn_;
  std::thread thread_;
};

struct Key {
  double micros = 0;
  int rectangles = 0;
  long pixels = 0;
};

// When the steps between a key press and the last pixel happened, for --phases.
struct Timeline {
  Clock::time_point keyIn, keyOut, repaintIn, firstPaint, lastPaintOut, repaintOut;
  int paints = 0;
};

// Records the timeline of the key being measured, from inside the event delivery.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool recording = false;
  Timeline timeline;

  bool notify(QObject* receiver, QEvent* event) override {
    if (!recording) return QApplication::notify(receiver, event);
    Clock::time_point* in = nullptr;
    Clock::time_point* out = nullptr;
    switch (event->type()) {
      case QEvent::Type(6):  // QEvent::KeyPress, which Xlib's KeyPress macro hides
        // The first widget the key is delivered to; the window's own share comes first.
        if (receiver->isWidgetType() && !static_cast<QWidget*>(receiver)->isWindow() &&
            timeline.keyIn == Clock::time_point()) {
          in = &timeline.keyIn;
          out = &timeline.keyOut;
        }
        break;
      case QEvent::UpdateRequest:
        if (timeline.repaintIn == Clock::time_point()) in = &timeline.repaintIn;
        out = &timeline.repaintOut;
        break;
      case QEvent::Paint:
        ++timeline.paints;
        if (timeline.firstPaint == Clock::time_point()) in = &timeline.firstPaint;
        out = &timeline.lastPaintOut;
        break;
      default:
        break;
    }
    if (in != nullptr) *in = Clock::now();
    const bool done = QApplication::notify(receiver, event);
    if (out != nullptr) *out = Clock::now();
    return done;
  }
};

// Runs the event loop until the watched window has had no drawing for `quiet`.
void settle(DamageWatch& watch, Window window, std::chrono::milliseconds quiet,
            Clock::time_point since) {
  const Clock::time_point limit = since + std::chrono::seconds(2);
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Clock::time_point last = since;
    for (const Drawn& drawn : watch.drawing())
      if (drawn.window == window) last = std::max(last, drawn.when);
    const Clock::time_point now = Clock::now();
    if (now - last >= quiet || now >= limit) return;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

// What a key causes, apart from the settling before it: a profiler collects inside this alone.
[[gnu::noinline]] void settleAfterKey(DamageWatch& watch, Window window,
                                      Clock::time_point pressed) {
  settle(watch, window, std::chrono::milliseconds(60), pressed);
}

constexpr int kPhases = 7;
const char* const kPhaseNames[kPhases] = {"key_in",     "key_out",     "repaint_in", "first_paint",
                                          "last_paint", "repaint_out", "paints"};

class Target {
 public:
  Target(QWidget* window, QLineEdit* edit) : window_(window), edit_(edit) {}

  // Microseconds from the press to each step of the timeline, -1 where it did not happen, and
  // the number of paint events.
  std::vector<double> phases[kPhases];

  Key press(Display* keys, DamageWatch& watch, KeySym symbol, TimedApplication& app) {
    const Window id = static_cast<Window>(window_->winId());
    window_->activateWindow();
    edit_->setFocus(Qt::OtherFocusReason);
    XSetInputFocus(keys, id, RevertToParent, CurrentTime);
    XSync(keys, False);
    settle(watch, id, std::chrono::milliseconds(60), Clock::now());
    watch.clear();

    const KeyCode code = XKeysymToKeycode(keys, symbol);
    app.timeline = Timeline();
    app.recording = true;
    const Clock::time_point pressed = Clock::now();
    XTestFakeKeyEvent(keys, code, True, 0);
    XTestFakeKeyEvent(keys, code, False, 0);
    XFlush(keys);
    settleAfterKey(watch, id, pressed);
    app.recording = false;

    Key key;
    for (const Drawn& drawn : watch.drawing()) {
      if (drawn.window != id) continue;
      key.micros = std::max(
          key.micros, std::chrono::duration<double, std::micro>(drawn.when - pressed).count());
      ++key.rectangles;
      key.pixels += drawn.pixels;
    }
    const auto since = [pressed](Clock::time_point when) {
      return when == Clock::time_point()
                 ? -1.0
                 : std::chrono::duration<double, std::micro>(when - pressed).count();
    };
    const Timeline& line = app.timeline;
    const Clock::time_point steps[] = {line.keyIn,      line.keyOut,       line.repaintIn,
                                       line.firstPaint, line.lastPaintOut, line.repaintOut};
    for (int i = 0; i < kPhases - 1; ++i) phases[i].push_back(since(steps[i]));
    phases[kPhases - 1].push_back(line.paints);
    return key;
  }

 private:
  QWidget* window_;
  QLineEdit* edit_;
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// An edit whose every change gives twelve result widgets a new fixed-point text, laid out in a
// grid as the return loss page lays out its panels; returns the edit.
QLineEdit* buildResultsWindow(QWidget& window, const QString& title,
                              const std::function<QWidget*(QWidget*)>& make,
                              const std::function<void(QWidget*, const QString&)>& show) {
  window.setWindowTitle(title);
  auto* grid = new QGridLayout(&window);
  auto* input = new QLineEdit(QStringLiteral("1.1"), &window);
  grid->addWidget(input, 0, 0, 1, 3);
  auto* results = new std::vector<QWidget*>;  // lives as long as the window, as the program runs
  for (int i = 0; i < 12; ++i) {
    QWidget* result = make(&window);
    result->setFixedSize(90, 24);
    grid->addWidget(result, 1 + i / 3, i % 3);
    results->push_back(result);
  }
  const auto update = [results, show](const QString& text) {
    const double value = text.toDouble();
    for (std::size_t i = 0; i < results->size(); ++i)
      show((*results)[i], QString::asprintf("%10.3f", value * double(i + 1)));
  };
  QObject::connect(input, &QLineEdit::textChanged, &window, update);
  update(input->text());
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  XInitThreads();
  bool figures = false;
  int runs = 41;
  int onlySide = -1;  // both
  bool phases = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--figures") == 0)
      figures = true;
    else if (std::strcmp(argv[i], "--phases") == 0)
      phases = true;
    else if (std::strcmp(argv[i], "--side=bare") == 0)
      onlySide = 0;
    else if (std::strcmp(argv[i], "--side=main") == 0)
      onlySide = 1;
    else if (std::strcmp(argv[i], "--side=edits") == 0)
      onlySide = 2;
    else if (std::strcmp(argv[i], "--side=labels") == 0)
      onlySide = 3;
    else if (std::strncmp(argv[i], "--runs=", 7) == 0)
      runs = std::max(1, std::atoi(argv[i] + 7));
  }
  Display* keys = XOpenDisplay(nullptr);
  if (keys == nullptr) {
    std::fprintf(stderr, "bench_keystroke_x11: no X display (set DISPLAY, e.g. under Xvfb)\n");
    return 1;
  }
  int xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
  if (XTestQueryExtension(keys, &xtestEvent, &xtestError, &major, &minor) == 0) {
    std::fprintf(stderr, "bench_keystroke_x11: the X server has no XTEST extension\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QTemporaryDir config;  // the user's decimals must not change what is measured
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  TimedApplication app(argc, argv);
  // A blinking cursor would draw on its own; both windows go without.
  QApplication::setCursorFlashTime(0);

  QWidget bare;
  bare.setWindowTitle(QStringLiteral("Bare edit"));
  auto* bareEdit = new QLineEdit(QStringLiteral("1.1"), &bare);
  (new QVBoxLayout(&bare))->addWidget(bareEdit);
  bare.setGeometry(0, 0, 240, 60);
  bare.show();

  // The same twelve results in widgets of Qt's own: plain read-only line edits, and the framed
  // labels a panel could also have been.
  QWidget edits;
  QLineEdit* editsInput = buildResultsWindow(
      edits, QStringLiteral("Edit and twelve line edits"),
      [](QWidget* parent) {
        auto* result = new QLineEdit(parent);
        result->setReadOnly(true);
        result->setFocusPolicy(Qt::NoFocus);
        return result;
      },
      [](QWidget* result, const QString& text) { static_cast<QLineEdit*>(result)->setText(text); });
  edits.move(0, bare.frameGeometry().bottom() + 20);
  edits.show();
  QWidget labels;
  QLineEdit* labelsInput = buildResultsWindow(
      labels, QStringLiteral("Edit and twelve labels"),
      [](QWidget* parent) {
        auto* result = new QLabel(parent);
        result->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return result;
      },
      [](QWidget* result, const QString& text) { static_cast<QLabel*>(result)->setText(text); });
  labels.move(0, edits.frameGeometry().bottom() + 20);
  labels.show();

  sparvik::TReflect reflect;
  reflect.show();
  auto* input = reflect.findChild<QLineEdit*>(QStringLiteral("InputNum"));
  if (input == nullptr) return 1;
  int right = 0;
  for (const QWidget* other : {&bare, &edits, &labels})
    right = std::max(right, other->frameGeometry().right());
  reflect.move(right + 20, reflect.y());
  input->end(false);
  bareEdit->end(false);
  editsInput->end(false);
  labelsInput->end(false);

  DamageWatch watch({static_cast<Window>(bare.winId()), static_cast<Window>(reflect.winId()),
                     static_cast<Window>(edits.winId()), static_cast<Window>(labels.winId())});
  settle(watch, static_cast<Window>(reflect.winId()), std::chrono::milliseconds(200), Clock::now());

  constexpr int kSides = 4;
  Target sides[kSides] = {
      {&bare, bareEdit}, {&reflect, input}, {&edits, editsInput}, {&labels, labelsInput}};
  std::vector<double> micros[kSides], rectangles[kSides], pixels[kSides];
  bool digit = true;
  for (int run = -3; run < runs; ++run) {
    // Each side gets the same key: a digit, then a Backspace that takes it away again.
    for (int pair = 0; pair < 2; ++pair, digit = !digit) {
      for (int side = 0; side < kSides; ++side) {
        if (onlySide >= 0 && side != onlySide) continue;
        const Key key = sides[side].press(keys, watch, digit ? XK_5 : XK_BackSpace, app);
        if (run < 0) continue;
        micros[side].push_back(key.micros);
        rectangles[side].push_back(key.rectangles);
        pixels[side].push_back(static_cast<double>(key.pixels));
      }
    }
  }
  if (input->text() != QStringLiteral("1.1") || bareEdit->text() != QStringLiteral("1.1") ||
      editsInput->text() != QStringLiteral("1.1") || labelsInput->text() != QStringLiteral("1.1")) {
    std::fprintf(stderr, "bench_keystroke_x11: the keys did not reach the edits\n");
    return 1;
  }

  if (phases) {
    const char* const names[kSides] = {"bare", "main", "edits", "labels"};
    for (int side = 0; side < kSides; ++side) {
      if (onlySide >= 0 && side != onlySide) continue;
      for (int i = 0; i < kPhases; ++i)
        std::printf("phase_%s_%s %.0f\n", names[side], kPhaseNames[i],
                    median(sides[side].phases[i]));
      std::printf("phase_%s_last_pixel %.0f\n", names[side], median(micros[side]));
    }
  }
  if (onlySide >= 0) {
    std::printf("keys %zu\nkey_us %.1f\n", micros[onlySide].size(), median(micros[onlySide]));
    return 0;
  }
  const double bareUs = median(micros[0]), mainUs = median(micros[1]);
  const double editsUs = median(micros[2]), labelsUs = median(micros[3]);
  if (figures) {
    std::printf("keys %zu\n", micros[0].size());
    std::printf("key_bare_us %.1f\nkey_main_us %.1f\nkey_ratio %.3f\n", bareUs, mainUs,
                mainUs / bareUs);
    std::printf("key_edits_us %.1f\nkey_edits_ratio %.3f\n", editsUs, mainUs / editsUs);
    std::printf("key_labels_us %.1f\nkey_labels_ratio %.3f\n", labelsUs, mainUs / labelsUs);
    std::printf("key_bare_rects %.0f\nkey_main_rects %.0f\n", median(rectangles[0]),
                median(rectangles[1]));
    std::printf("key_bare_pixels %.0f\nkey_main_pixels %.0f\n", median(pixels[0]),
                median(pixels[1]));
    return 0;
  }
  std::printf("key press to last repainted pixel on the X server, %zu keys each, medians:\n",
              micros[0].size());
  std::printf("  bare QLineEdit window   %8.1f us  %4.0f rectangles %8.0f pixels\n", bareUs,
              median(rectangles[0]), median(pixels[0]));
  std::printf("  Sparvik, first input    %8.1f us  %4.0f rectangles %8.0f pixels\n", mainUs,
              median(rectangles[1]), median(pixels[1]));
  std::printf("  ratio                   %8.2f     (target <= 1.20)\n", mainUs / bareUs);
  std::printf("  edit + 12 line edits    %8.1f us  %4.0f rectangles %8.0f pixels\n", editsUs,
              median(rectangles[2]), median(pixels[2]));
  std::printf("  edit + 12 framed labels %8.1f us  %4.0f rectangles %8.0f pixels\n", labelsUs,
              median(rectangles[3]), median(pixels[3]));
  std::printf("  Sparvik / those windows %8.2f / %.2f\n", mainUs / editsUs, mainUs / labelsUs);
  return 0;
}
