#include <cstdlib>

#include <windows.h>

#include "text/per_thread.h"

namespace ui::text::thread_slot {

unsigned long make(Destroy destroy) {
  // x86-64 Windows has one calling convention, so the plain function serves as the callback.
  const DWORD slot = FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(destroy));
  // The process has run out of fiber-local slots (it has thousands): nothing else could work.
  if (slot == FLS_OUT_OF_INDEXES) std::abort();
  return slot;
}

void* get(unsigned long slot) { return FlsGetValue(slot); }

void set(unsigned long slot, void* value) {
  if (!FlsSetValue(slot, value)) std::abort();
}

}  // namespace ui::text::thread_slot
