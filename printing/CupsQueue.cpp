// libcups keeps the status of the last request per thread, and Qt's CUPS engine uses the same
// library on the same thread; asking the queue first also resets that status, so a later failure
// cannot be an old one.
//
// libcups is opened when the program first prints, not linked: linked, it and what it needs
// (GnuTLS, Kerberos, Avahi) are loaded and relocated at every start, for a program that mostly
// never prints. Qt's CUPS engine opens the same library, so the status is the one it leaves.
#include "printing/CupsQueue.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <memory>

namespace sparvik {

namespace {

// The few functions of libcups the program calls itself, found once; all null when the library
// is not there (no CUPS installed: Qt's engine has then nothing to print to either).
struct Cups {
  decltype(&cupsGetNamedDest) getNamedDest = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  decltype(&cupsGetOption) getOption = nullptr;
  decltype(&cupsLastError) lastError = nullptr;
  decltype(&cupsLastErrorString) lastErrorString = nullptr;
  bool loaded() const {
    return getNamedDest && freeDests && getOption && lastError && lastErrorString;
  }
};

template <class Function>
void bind(void* library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(library, name));
}

const Cups& cups() {
  static const Cups found = [] {
    Cups cups;
    // Kept open for the life of the program, as Qt's engine keeps it.
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) return cups;
    bind(library, cups.getNamedDest, "cupsGetNamedDest");
    bind(library, cups.freeDests, "cupsFreeDests");
    bind(library, cups.getOption, "cupsGetOption");
    bind(library, cups.lastError, "cupsLastError");
    bind(library, cups.lastErrorString, "cupsLastErrorString");
    return cups.loaded() ? cups : Cups{};
  }();
  return found;
}

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cups().freeDests(1, dest); }
};

}  // namespace

std::optional<std::string> queueRefusal(std::string_view queue) {
  if (!cups().loaded()) return std::nullopt;  // nobody to ask; the print dialog's engine decides
  const std::size_t slash = queue.find('/');
  const std::string name(queue.substr(0, slash));
  const std::string instance =
      slash == std::string_view::npos ? "" : std::string(queue.substr(slash + 1));
  const std::unique_ptr<cups_dest_t, DestDeleter> dest(cups().getNamedDest(
      CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!dest) {
    const char* why = cups().lastErrorString();
    return std::string("the print system does not know it") +
           (cups().lastError() > IPP_STATUS_OK_EVENTS_COMPLETE && why != nullptr
                ? std::string(" (") + why + ")"
                : std::string());
  }
  const char* accepting =
      cups().getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  if (accepting != nullptr && std::string_view(accepting) == "false")
    return std::string("it is not accepting jobs");
  return std::nullopt;
}

std::optional<std::string> lastRequestRefusal() {
  if (!cups().loaded() || cups().lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return std::nullopt;
  const char* why = cups().lastErrorString();
  std::string text = why != nullptr && *why != '\0' ? why : "the print system refused the job";
  // The error report ends the sentence itself.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace sparvik
