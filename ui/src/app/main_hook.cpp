#include <chrono>
#include <thread>

#include "ui/window.h"

namespace ui {

void mainHook() {
  // Nothing for this thread to do: the process ends from the window task.
  for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
}

}  // namespace ui
