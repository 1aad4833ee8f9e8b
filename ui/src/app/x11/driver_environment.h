#pragma once
// Settings that Mesa reads from the environment when it loads, made before it does.
//  - Its software renderer starts one worker per CPU and then waits for all of them at every
//    frame; a worker it could not start (a process or memory limit) leaves it waiting for ever.
//    Where fewer threads can be started than it wants, LP_NUM_THREADS is lowered to what fits
//    (0: it draws on the calling thread alone); under an address-space limit, whose room the
//    driver's own loading eats into, it draws on the calling thread.
//  - Its warnings go to standard error, where the program's only output is its one fatal line:
//    unless EGL_LOG_LEVEL says otherwise, only its fatal messages are let through.
namespace ui::x11 {

// Call before the GPU driver is loaded, while no other thread reads the environment.
void prepareDriverEnvironment();

}  // namespace ui::x11
