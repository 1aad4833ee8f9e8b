/*
 * Replaces the global operator new and delete so that each allocation through them counts on the
 * calling thread, readable through allocationsOnThisThread. Memory comes from malloc and is
 * returned with free.
 */
#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t count = 0;

void* allocate(std::size_t n) {
  ++count;
  // A zero-byte request asks malloc for one byte, so that a null result from malloc(0) is not
  // taken as a failure and thrown as bad_alloc.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace test {
std::size_t allocationsOnThisThread() { return count; }
}  // namespace test

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
