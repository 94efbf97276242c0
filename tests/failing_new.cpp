// The replaced operator new and its deletes. They live in a file of their own: defined beside
// gtest's inlined allocations, GCC's optimiser pairs gtest's new with the free in here and takes
// it for a mismatch.
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace failing_new {
std::atomic<Rule> rule{nullptr};
}  // namespace failing_new

void* operator new(std::size_t size) {
  if (const failing_new::Rule fails = failing_new::rule.load(); fails != nullptr && fails(size))
    throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
