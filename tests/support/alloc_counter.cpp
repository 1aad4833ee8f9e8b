#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>
#if defined(_WIN32)
#include <malloc.h>
#endif

// Every operator new of the program that links this in is counted, per thread, so a test or a
// benchmark can show that a steady path makes no heap allocation.
namespace {
thread_local std::size_t count = 0;

// Windows' C runtime has no aligned_alloc; its aligned blocks come and go in pairs of their own.
void* alignedAllocate(std::size_t n, std::size_t align) {
#if defined(_WIN32)
  return _aligned_malloc(n, align);
#else
  return std::aligned_alloc(align, (n + align - 1) / align * align);
#endif
}

void alignedFree(void* p) {
#if defined(_WIN32)
  _aligned_free(p);
#else
  std::free(p);
#endif
}

void* allocate(std::size_t n, std::size_t align = 0) {
  ++count;
  if (n == 0) n = 1;
  void* p = align ? alignedAllocate(n, align) : std::malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

namespace test {
std::size_t allocationsOnThisThread() { return count; }
}  // namespace test

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, std::size_t(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { alignedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { alignedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { alignedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { alignedFree(p); }
