/*
 * One mutex and one condition variable carry every crossing: each state change notifies all
 * waiters, each waiter rechecks its own condition, and closed_ releases all of them.
 */
#include "app/handover.h"

#include <utility>

namespace ui::detail {

// False when close() released the wait rather than readiness.
bool Handover::waitFor(std::unique_lock<std::mutex>& lock, auto ready) {
  changed_.wait(lock, [&] { return closed_ || ready(); });
  return !closed_;
}

bool Handover::send(Event e, Until until) {
  std::unique_lock lock(mutex_);
  if (closed_) return false;
  // Kept so receive() can yield the destroy event again once it has been taken.
  if (auto* d = std::get_if<DestroyEvent>(&e)) destroy_ = *d;
  pending_ = std::move(e);
  changed_.notify_all();
  if (!waitFor(lock, [&] { return !pending_; })) return false;
  // The window task may be back in receive() before this thread wakes: compare with the number
  // of the call that took the event, not with the count now.
  if (until == Until::NextWait) return waitFor(lock, [&] { return receives_ > takenBy_; });
  return true;
}

OpList* Handover::sendFrame(FrameEvent e) {
  e.sink = this;
  std::unique_lock lock(mutex_);
  if (closed_) return nullptr;
  // The wait below then ends only on this frame's submission.
  submitted_ = nullptr;
  pending_ = e;
  changed_.notify_all();
  if (!waitFor(lock, [&] { return submitted_ != nullptr; })) return nullptr;
  return submitted_;
}

void Handover::acknowledge() {
  std::lock_guard lock(mutex_);
  submitted_ = nullptr;
  acknowledged_ = true;
  changed_.notify_all();
}

Event Handover::receive() {
  std::unique_lock lock(mutex_);
  // Counted before any wait, so a NextWait sender sees this call as the next one.
  ++receives_;
  changed_.notify_all();
  // Once the destroy event is taken and nothing is pending, it comes back at once instead of
  // blocking.
  if (destroy_ && !pending_) return *destroy_;
  changed_.wait(lock, [&] { return closed_ || pending_.has_value(); });
  // Only close() can wake this with nothing pending.
  if (!pending_) return DestroyEvent{Error{"the window was closed down"}};
  Event e = std::move(*pending_);
  pending_.reset();
  // E.g. call 5 takes the event; a NextWait sender then waits until receives_ reaches 6.
  takenBy_ = receives_;
  changed_.notify_all();
  return e;
}

void Handover::submit(OpList& ops) {
  std::unique_lock lock(mutex_);
  acknowledged_ = false;
  submitted_ = &ops;
  changed_.notify_all();
  changed_.wait(lock, [&] { return closed_ || acknowledged_; });
  // Reset so the next submit() waits for its own acknowledgement.
  acknowledged_ = false;
}

void Handover::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

bool Handover::destroyed() const {
  std::lock_guard lock(mutex_);
  return destroy_.has_value();
}

}  // namespace ui::detail
