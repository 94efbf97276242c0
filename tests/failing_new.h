// Lets a test program make chosen allocations fail: failing_new.cpp replaces its operator new.
#pragma once

#include <atomic>
#include <cstddef>

namespace failing_new {

// Asked before each allocation while set; true makes that allocation throw std::bad_alloc.
using Rule = bool (*)(std::size_t size);
extern std::atomic<Rule> rule;

}  // namespace failing_new
