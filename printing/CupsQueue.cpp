// libcups keeps the status of the last request per thread, and Qt's CUPS engine uses the same
// library on the same thread; asking the queue first also resets that status, so a later failure
// cannot be an old one.
#include "printing/CupsQueue.h"

#include <cups/cups.h>

#include <memory>

namespace sparvik {

namespace {
struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
}  // namespace

std::optional<std::string> queueRefusal(std::string_view queue) {
  const std::size_t slash = queue.find('/');
  const std::string name(queue.substr(0, slash));
  const std::string instance =
      slash == std::string_view::npos ? "" : std::string(queue.substr(slash + 1));
  const std::unique_ptr<cups_dest_t, DestDeleter> dest(cupsGetNamedDest(
      CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!dest) {
    const char* why = cupsLastErrorString();
    return std::string("the print system does not know it") +
           (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && why != nullptr
                ? std::string(" (") + why + ")"
                : std::string());
  }
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  if (accepting != nullptr && std::string_view(accepting) == "false")
    return std::string("it is not accepting jobs");
  return std::nullopt;
}

std::optional<std::string> lastRequestRefusal() {
  if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return std::nullopt;
  const char* why = cupsLastErrorString();
  std::string text = why != nullptr && *why != '\0' ? why : "the print system refused the job";
  // The error report ends the sentence itself.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace sparvik
