// The context step: back ends tried in order, and the text when none works.
#include <gtest/gtest.h>

#include "app/frame_drawer.h"
#include "gpu/context.h"

namespace {

using ui::gpu::Backend;
using ui::gpu::Context;

// Fitting returns whatever result it was built with, and every other call succeeds except
// newRenderer, so these tests reach only the context step and fitting.
class FakeContext final : public Context {
 public:
  explicit FakeContext(ui::Result<void> fit) : fit_(std::move(fit)) {}
  ui::Result<void> fit(ui::Size) override { return fit_; }
  ui::Result<void> makeCurrent() override { return {}; }
  ui::Result<std::unique_ptr<ui::gpu::Renderer>> newRenderer() override {
    return std::unexpected(ui::Error{"no renderer in this test"});
  }
  ui::Result<void> present() override { return {}; }

 private:
  ui::Result<void> fit_;
};

// Each call bumps the counter, when one is given, and then fails with the text.
Backend failing(std::string text, int* tries = nullptr) {
  return [text, tries]() -> ui::Result<std::unique_ptr<Context>> {
    if (tries) ++*tries;
    return std::unexpected(ui::Error{text});
  };
}

// Each call bumps the counter, when one is given, and yields a FakeContext whose fit returns the
// given result.
Backend working(ui::Result<void> fit = {}, int* tries = nullptr) {
  return [fit, tries]() -> ui::Result<std::unique_ptr<Context>> {
    if (tries) ++*tries;
    return std::make_unique<FakeContext>(fit);
  };
}

TEST(ContextStep, NoBackEndGivesTheStepsNameAndEveryFailureInOrder) {
  std::vector<Backend> backends{failing("first: 0x1"), failing("eglInitialize failed: 0x3001")};
  auto context = ui::gpu::newContext(backends);
  ASSERT_FALSE(context);
  // The message is the step's name and a fixed phrase, then each back end's text in the order
  // tried, joined by ", ".
  EXPECT_EQ(context.error().text,
            "NewContext: failed to create a GPU device, tried: first: 0x1, eglInitialize failed: 0x3001");
}

TEST(ContextStep, TheOneBackEndOfThisPlatform) {
  std::vector<Backend> backends{failing("eglGetDisplay failed: 0x3000")};
  EXPECT_EQ(ui::gpu::newContext(backends).error().text,
            "NewContext: failed to create a GPU device, tried: eglGetDisplay failed: 0x3000");
}

TEST(ContextStep, KeepsTheFirstContextMadeAndTriesNoFurther) {
  int later = 0;
  std::vector<Backend> backends{failing("x"), working(), working({}, &later)};
  EXPECT_TRUE(ui::gpu::newContext(backends));
  // The second back end already succeeds, so the third is never called and its counter stays at
  // zero.
  EXPECT_EQ(later, 0);
}

TEST(FrameDrawer, AFailedContextStepFailsTheFrameWithItsText) {
  ui::detail::FrameDrawer drawer({failing("eglChooseConfig returned no configs")});
  ui::OpList ops;
  // The only back end fails, so the draw fails inside the context step.
  auto drawn = drawer.draw(ops, {800, 600}, ui::detail::FrameKind::Redraw);
  ASSERT_FALSE(drawn);
  EXPECT_EQ(drawn.error().text, "NewContext: failed to create a GPU device, tried: eglChooseConfig returned no configs");
}

TEST(FrameDrawer, FittingFailsTheFrameWithTheContextsOwnText) {
  int tries = 0;
  ui::detail::FrameDrawer drawer(
      {working(std::unexpected(ui::Error{"newContext: eglCreateWindowSurface failed 0x3003 (sRGB=false)"}), &tries),
       working({}, &tries)});
  ui::OpList ops;
  auto drawn = drawer.draw(ops, {800, 600}, ui::detail::FrameKind::Redraw);  // the first frame always fits
  ASSERT_FALSE(drawn);
  EXPECT_EQ(drawn.error().text, "newContext: eglCreateWindowSurface failed 0x3003 (sRGB=false)");
  // The first back end's context is kept even though its fit fails, so the second back end is
  // never tried.
  EXPECT_EQ(tries, 1);  // once a context exists, nothing falls back to another back end
}

}  // namespace
