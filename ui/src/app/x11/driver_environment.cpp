#include "app/x11/driver_environment.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ui::x11 {
namespace {

// The renderer's own ceiling on its workers.
constexpr int kMostWorkers = 32;
// Threads the driver starts besides its workers (its shader-cache queue, say).
constexpr int kOtherDriverThreads = 2;

// How many threads, up to `wanted`, can run at once beside the existing ones: started alike
// (default attributes, as the driver starts its own), all alive together, then ended.
int threadsAvailable(int wanted) {
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  auto park = [](void* arg) -> void* {
    auto* self = static_cast<std::pair<std::mutex*, std::pair<std::condition_variable*, bool*>>*>(arg);
    std::unique_lock lock(*self->first);
    self->second.first->wait(lock, [&] { return *self->second.second; });
    return nullptr;
  };
  std::pair<std::mutex*, std::pair<std::condition_variable*, bool*>> shared{&m, {&cv, &release}};
  std::vector<pthread_t> started;
  while (int(started.size()) < wanted) {
    pthread_t t;
    if (pthread_create(&t, nullptr, park, &shared) != 0) break;
    started.push_back(t);
  }
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  for (pthread_t t : started) pthread_join(t, nullptr);
  return int(started.size());
}

void fitRenderThreads() {
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) {
    setenv("LP_NUM_THREADS", "0", 1);
    return;
  }
  int workers = std::min(int(std::thread::hardware_concurrency()), kMostWorkers);
  if (const char* set = std::getenv("LP_NUM_THREADS")) workers = std::clamp(std::atoi(set), 0, kMostWorkers);
  if (workers == 0) return;
  int wanted = workers + kOtherDriverThreads;
  int available = threadsAvailable(wanted);
  if (available >= wanted) return;
  int fits = std::max(0, available - kOtherDriverThreads);
  setenv("LP_NUM_THREADS", std::to_string(fits).c_str(), 1);
}

}  // namespace

void prepareDriverEnvironment() {
  fitRenderThreads();
  setenv("EGL_LOG_LEVEL", "fatal", 0);
}

}  // namespace ui::x11
