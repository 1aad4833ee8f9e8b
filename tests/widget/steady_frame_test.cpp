// A steady frame of the program's content, as its loop records it: the greeting with a new count
// every frame and the Connect button, into one list that each frame clears. Once the caches are
// warm, a frame makes no heap allocation, also when the count gains a digit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "support/alloc_counter.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace ui {
namespace {

struct Program {
  Theme th = newTheme();
  OpList ops;
  Clickable connectButton;

  Program() { th.shaper = std::make_shared<Shaper>(withCollection(builtinCollection())); }

  void frame(std::int64_t count, Size client) {
    ops.reset();
    Context gtx;
    gtx.constraints = {client, client};
    gtx.ops = &ops;
    char greeting[64];
    std::snprintf(greeting, sizeof greeting, "vurel gets an UI?\nFrame %lld", static_cast<long long>(count));
    LabelStyle l = h1(th, greeting);
    l.color = Color{127, 0, 0, 255};
    l.alignment = Alignment::Middle;
    l.layout(gtx);
    button(th, connectButton, "Connect").layout(gtx);
  }
};

TEST(SteadyFrame, AllocatesNothingOnceTheShapersCacheIsFull) {
  Program p;
  std::int64_t count = 0;
  // More frames than the shaper keeps texts, so the cache has begun taking over old entries.
  for (; count < 300; ++count) p.frame(count, {800, 600});
  const std::size_t before = test::allocationsOnThisThread();
  // Across 999 → 1000, where the text outgrows the entries it takes over.
  for (; count < 1300; ++count) p.frame(count, {800, 600});
  EXPECT_EQ(test::allocationsOnThisThread() - before, 0u);
}

TEST(SteadyFrame, AllocatesNothingAtTheLargestCounts) {
  Program p;
  p.frame(INT64_MIN, {800, 600});  // the longest text, and the minus sign that the wrap brings
  std::int64_t count = INT64_MAX - 400;
  for (int i = 0; i < 300; ++i) p.frame(count++, {800, 600});
  const std::size_t before = test::allocationsOnThisThread();
  for (int i = 0; i < 200; ++i) {
    p.frame(count, {800, 600});
    count = static_cast<std::int64_t>(static_cast<std::uint64_t>(count) + 1);  // wraps past the top
  }
  EXPECT_EQ(test::allocationsOnThisThread() - before, 0u);
}

}  // namespace
}  // namespace ui
