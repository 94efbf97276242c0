// Kept ready for a signal handler: a fixed buffer and one lock-free pointer, nothing to allocate
// or lock there.
#include "app/UnfinishedFile.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace sparvik {

namespace {

// Two buffers taken in turn: a handler on another thread that has just read the last path still
// reads it whole while the next one is copied.
char paths[2][PATH_MAX];
int nextPath = 0;  // only the thread that prints names files
std::atomic<const char*> named{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

}  // namespace

void setUnfinishedFile(const char* path) noexcept {
  named.store(nullptr);
  if (path == nullptr) return;
  const std::size_t size = std::strlen(path) + 1;
  if (size > sizeof paths[0]) return;
  char* into = paths[nextPath];
  nextPath ^= 1;
  std::memcpy(into, path, size);
  named.store(into);
}

void removeUnfinishedFile() noexcept {
  if (const char* path = named.exchange(nullptr)) ::unlink(path);
}

}  // namespace sparvik
