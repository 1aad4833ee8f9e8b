// vurel: one window with a greeting, the running frame count and a Connect button.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <variant>

#include "ui/button.h"
#include "ui/clickable.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/log.h"
#include "ui/ops.h"
#include "ui/shaper.h"
#include "ui/theme.h"
#include "ui/window.h"

std::optional<ui::Error> loop(ui::Window& w) {
  ui::Theme th = ui::newTheme();
  th.shaper = std::make_shared<ui::Shaper>(ui::withCollection(ui::builtinCollection()));
  ui::OpList ops;
  std::int64_t frame = 0;
  // The click state lasts for the whole loop, so hover, focus and press ink show and the
  // router hands it an enter only when the pointer really arrives.
  ui::Clickable connectButton;
  for (;;) {
    ui::Event e = w.nextEvent();
    if (auto* d = std::get_if<ui::DestroyEvent>(&e)) return d->err;
    auto* fe = std::get_if<ui::FrameEvent>(&e);
    if (!fe) continue;

    ui::Context gtx = ui::newContext(ops, *fe);
    // Formatted into the frame's own buffer, so a steady frame makes no heap allocation.
    char greeting[64];
    std::snprintf(greeting, sizeof greeting, "vurel gets an UI?\nFrame %lld", static_cast<long long>(frame));
    ui::LabelStyle l = ui::h1(th, greeting);
    l.color = ui::Color{127, 0, 0, 255};
    l.alignment = ui::Alignment::Middle;
    l.layout(gtx);
    ui::button(th, connectButton, "Connect").layout(gtx);
    fe->frame(ops);
    // Two's-complement wrap past the largest count, without signed overflow.
    frame = static_cast<std::int64_t>(static_cast<std::uint64_t>(frame) + 1);
  }
}

namespace {

[[noreturn, maybe_unused]] void windowTask() {
  ui::Window w;
  std::optional<ui::Error> err = loop(w);
  if (err) ui::fatal(*err);
  std::_Exit(0);
}

}  // namespace

#ifndef VUREL_NO_MAIN
int main() {
  try {
    std::thread(windowTask).detach();
  } catch (const std::system_error& e) {
    // No thread for the window task (a process limit, say): the window cannot start.
    ui::fatal(ui::Error{std::string("failed to start the window task: ") + e.what()});
  }
  ui::mainHook();
}
#endif
