#pragma once
// The fatal log: one dated line on standard error, then exit status 1.
#include <ctime>
#include <string>
#include <string_view>

#include "ui/error.h"

namespace ui {

// The line exactly as written: "YYYY/MM/DD HH:MM:SS " (unless `withHeader` is false), the text,
// and a newline unless the text already ends with one.
std::string fatalLine(std::string_view text, const std::tm& localTime, bool withHeader = true);

// Writes the line for `err` in one write and ends the process with status 1.
[[noreturn]] void fatal(const Error& err);

}  // namespace ui
