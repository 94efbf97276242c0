// Start-up of the real Sparvik program against a bare four-tab Qt program (bench/startup_bare),
// measured from outside on an X server, the same way for both:
//
//   first paint   from the spawn of the process to the moment the X server has drawn its whole
//                 window once (DAMAGE on the root window, summed over the mapped window)
//   memory        the process's resident set one second after its window was mapped
//
// The two programs take turns, one process at a time; the figures are medians.
//
//   startup_probe [--figures] [--runs=N] <bare program> <sparvik program>
//
// --figures prints "<name> <value>" lines for bench/run-all.sh. Needs DISPLAY; the programs run
// on the xcb platform with a settings directory of their own.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration span) {
  return std::chrono::duration<double, std::micro>(span).count();
}

struct Start {
  double paintUs = 0;
  long rssKb = 0;
};

struct XServer {
  Display* display = nullptr;
  int damageEvent = 0;
};

long residentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// Waits up to `until` for the next X event; false on a timeout.
bool nextEvent(Display* display, XEvent& event, Clock::time_point until) {
  while (XPending(display) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
  XNextEvent(display, &event);
  return true;
}

void drain(Display* display) {
  XSync(display, False);
  XEvent event;
  while (XPending(display) > 0) XNextEvent(display, &event);
}

pid_t spawn(const std::string& program, const std::string& configDir) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("QT_QPA_PLATFORM=", 0) == 0 || text.rfind("XDG_CONFIG_HOME=", 0) == 0) continue;
    env.push_back(text);
  }
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("XDG_CONFIG_HOME=" + configDir);
  std::vector<char*> envp;
  for (std::string& text : env) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// One start of a program: its first whole paint and its memory a second after the map.
std::optional<Start> runOnce(XServer& screen, const std::string& program,
                             const std::string& configDir) {
  Display* display = screen.display;
  drain(display);
  const Clock::time_point spawned = Clock::now();
  const pid_t pid = spawn(program, configDir);
  if (pid < 0) return std::nullopt;
  const Clock::time_point deadline = spawned + std::chrono::seconds(20);

  Window window = 0;
  XRectangle place{};
  Clock::time_point mapped{};
  long painted = 0;  // pixels of the window drawn since it was mapped
  std::optional<Start> result;
  XEvent event;
  while (!result && nextEvent(display, event, deadline)) {
    if (event.type == MapNotify && window == 0 && !event.xmap.override_redirect) {
      window = event.xmap.window;
      mapped = Clock::now();
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, window, &attributes) != 0)
        place = {static_cast<short>(attributes.x), static_cast<short>(attributes.y),
                 static_cast<unsigned short>(attributes.width),
                 static_cast<unsigned short>(attributes.height)};
    } else if (event.type == ConfigureNotify && window != 0 && event.xconfigure.window == window) {
      place = {static_cast<short>(event.xconfigure.x), static_cast<short>(event.xconfigure.y),
               static_cast<unsigned short>(event.xconfigure.width),
               static_cast<unsigned short>(event.xconfigure.height)};
    } else if (event.type == screen.damageEvent + XDamageNotify && window != 0) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      const int left = std::max<int>(damage.area.x, place.x);
      const int top = std::max<int>(damage.area.y, place.y);
      const int right = std::min<int>(damage.area.x + damage.area.width, place.x + place.width);
      const int bottom = std::min<int>(damage.area.y + damage.area.height, place.y + place.height);
      if (right > left && bottom > top) painted += long(right - left) * (bottom - top);
      if (painted * 10 >= long(place.width) * place.height * 9)
        result = Start{micros(Clock::now() - spawned), 0};
    }
  }
  if (result) {
    const Clock::time_point settled = mapped + std::chrono::seconds(1);
    while (nextEvent(display, event, settled)) {
    }
    result->rssKb = residentKb(pid);
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

int usage() {
  std::fprintf(stderr,
               "usage: startup_probe [--figures] [--runs=N] <bare program> <sparvik program>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool figures = false;
  int runs = 15;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--figures") == 0)
      figures = true;
    else if (std::strncmp(argv[i], "--runs=", 7) == 0)
      runs = std::max(1, std::atoi(argv[i] + 7));
    else if (argv[i][0] == '-')
      return usage();
    else
      programs.emplace_back(argv[i]);
  }
  if (programs.size() != 2) return usage();

  XServer screen;
  screen.display = XOpenDisplay(nullptr);
  if (screen.display == nullptr) {
    std::fprintf(stderr, "startup_probe: no X display (set DISPLAY, e.g. under xvfb-run)\n");
    return 1;
  }
  int damageError = 0;
  if (XDamageQueryExtension(screen.display, &screen.damageEvent, &damageError) == 0) {
    std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
    return 1;
  }
  const Window root = DefaultRootWindow(screen.display);
  XSelectInput(screen.display, root, SubstructureNotifyMask);
  XDamageCreate(screen.display, root, XDamageReportRawRectangles);

  char pattern[] = "/tmp/sparvik-startup-XXXXXX";
  const char* configDir = mkdtemp(pattern);
  if (configDir == nullptr) return 1;

  std::vector<double> paint[2], rss[2];
  // One untimed start of each first, so neither pays alone for a cold file cache.
  for (int run = -1; run < runs; ++run) {
    for (int side = 0; side < 2; ++side) {
      const std::optional<Start> start = runOnce(screen, programs[side], configDir);
      if (!start) {
        std::fprintf(stderr, "startup_probe: %s did not show its window\n", programs[side].c_str());
        std::filesystem::remove_all(configDir);
        return 1;
      }
      if (run < 0) continue;
      paint[side].push_back(start->paintUs);
      rss[side].push_back(static_cast<double>(start->rssKb));
    }
  }
  std::filesystem::remove_all(configDir);

  const double paintBare = median(paint[0]), paintMain = median(paint[1]);
  const double rssBare = median(rss[0]), rssMain = median(rss[1]);
  if (figures) {
    std::printf("runs %d\n", runs);
    std::printf("paint_bare_us %.1f\npaint_main_us %.1f\npaint_ratio %.3f\n", paintBare, paintMain,
                paintMain / paintBare);
    std::printf("rss_bare_kb %.0f\nrss_main_kb %.0f\nrss_ratio %.3f\n", rssBare, rssMain,
                rssMain / rssBare);
    return 0;
  }
  std::printf("start-up on the X server, %d runs each, taking turns, medians:\n", runs);
  std::printf("  first paint   bare %9.1f us   Sparvik %9.1f us   ratio %.2f  (target <= 1.20)\n",
              paintBare, paintMain, paintMain / paintBare);
  std::printf("  RSS at 1 s    bare %9.0f kB   Sparvik %9.0f kB   ratio %.2f  (target <= 1.10)\n",
              rssBare, rssMain, rssMain / rssBare);
  return 0;
}
