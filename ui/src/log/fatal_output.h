#pragma once
// Where the fatal log's line goes: the one part of the fatal log that differs per platform.
// The destination is settled once, before main runs, and never changes.
#include <ctime>
#include <string_view>

namespace ui::fatal_output {

// False when the line goes to the platform's stand-in for a missing standard error (no header).
bool takesHeader();

// Writes the line with a single write; a failure is ignored, as nothing could report it.
void write(std::string_view line);

// Local time under the system's zone setting, UTC when that cannot be had.
std::tm localTime(std::time_t t);

}  // namespace ui::fatal_output
