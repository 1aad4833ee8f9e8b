// The program's loop against the window core on a real UI thread: the scripted back end runs as
// the native window, with the handover between the threads.
#include <gtest/gtest.h>

#include "app/scripted_back_end.h"
#include "app/scripted_window.h"
#include "app/ui_thread_driver.h"

namespace {

// Opens, draws one frame, and is closed by the user while that frame is being presented.
class ClosedDuringAFrame final : public ui::detail::NativeWindow {
 public:
  explicit ClosedDuringAFrame(test::Log& log) : log_(log) {}

  void run(ui::detail::Handover& events) override {
    test::FakeGpu gpu;
    gpu.log = &log_;
    test::RecordingWindow window(log_);
    ui::detail::WindowCore core(events, window, ui::detail::FrameLog(false));
    gpu.duringPresent = [&] { core.closeRequested(); };
    core.created(0x400001, 96, {gpu.backend()});
    core.resized({800, 600});
    core.visible(true);
    core.paintRequested();
    while (core.frameNow()) {
    }
  }
  void stop() override {}

 private:
  test::Log& log_;
};

TEST(WindowCoreOnAUiThread, AFrameInProgressIsDrawnBeforeTheCloseAndTheLoopReturnsNoError) {
  test::Log log;
  std::optional<ui::Error> result;
  {
    ui::Window w(std::make_unique<ui::detail::UiThreadDriver>(std::make_unique<ClosedDuringAFrame>(log)));
    result = loop(w);
  }  // the UI thread has ended
  EXPECT_EQ(result, std::nullopt);
  EXPECT_EQ(log, (test::Log{"show 800x600 \"vurel\"", "activate", "new context", "fit 800x600", "new renderer",
                            "draw 800x600", "present", "renderer released", "context released", "destroy window"}));
}

}  // namespace
