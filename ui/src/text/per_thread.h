#pragma once
// The calling thread's own T, made at its first use and destroyed when the thread ends.
//
// mingw-w64's runtime releases a thread's thread_local storage before it runs the destructors of
// the objects in it, so on Windows an object with a destructor cannot live there: it lives on the
// heap instead, found through a fiber-local slot whose callback destroys it as the thread ends.
#include <memory>

namespace ui::text {

#if defined(_WIN32)
namespace thread_slot {
using Destroy = void (*)(void*);
unsigned long make(Destroy destroy);
void* get(unsigned long slot);
void set(unsigned long slot, void* value);
}  // namespace thread_slot

template <class T>
T& perThread() {
  static const unsigned long slot = thread_slot::make([](void* p) { delete static_cast<T*>(p); });
  if (void* p = thread_slot::get(slot)) return *static_cast<T*>(p);
  auto made = std::make_unique<T>();
  thread_slot::set(slot, made.get());
  return *made.release();
}
#else
template <class T>
T& perThread() {
  thread_local T value;
  return value;
}
#endif

}  // namespace ui::text
