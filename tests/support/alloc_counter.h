#pragma once
// Counts the calling thread's heap allocations through operator new (see alloc_counter.cpp).
#include <cstddef>

namespace test {

std::size_t allocationsOnThisThread();

}  // namespace test
