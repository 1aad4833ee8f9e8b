#pragma once
// The meeting point of the UI thread and the window task. Every crossing is a rendezvous: the side
// that arrives first waits for the other, so nothing queues and neither side runs ahead.
//
//   UI thread                         window task
//   send(e) ───────────────────────▶  receive() returns e
//   sendFrame(fe) ─────────────────▶  receive() returns fe; widgets record into ops
//   (draws ops) ◀──────────────────── submit(ops)
//   acknowledge() ─────────────────▶  submit returns; the list is the window task's again
//
// close() releases both sides for good, so a window can be torn down whatever each side waits for.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "app/event_port.h"
#include "ui/event.h"
#include "ui/ops.h"

namespace ui::detail {

class Handover final : public EventPort, public FrameSink {
 public:
  // UI thread. False once closed: the UI thread should stop.
  bool send(Event e, Until until = Until::Taken) override;
  // UI thread: hands over a frame event (its sink set to this) and waits for its submission.
  // Null once closed.
  OpList* sendFrame(FrameEvent e) override;
  // UI thread: the submitted list has been read; the window task may go on.
  void acknowledge() override;

  // Window task. After the destroy event has been taken, yields it again instead of blocking.
  Event receive();
  void submit(OpList& ops) override;

  void close();
  bool destroyed() const;

 private:
  bool waitFor(std::unique_lock<std::mutex>& lock, auto ready);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Event> pending_;
  std::optional<DestroyEvent> destroy_;
  std::uint64_t receives_ = 0;  // calls of receive() entered so far
  std::uint64_t takenBy_ = 0;   // the number of the call that took the last event
  OpList* submitted_ = nullptr;
  bool acknowledged_ = false;
  bool closed_ = false;
};

}  // namespace ui::detail
