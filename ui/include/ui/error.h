#pragma once
// Errors are values: a failing toolkit call returns one of these, never throws.
#include <expected>
#include <string>

namespace ui {

// An error is its text, exactly as it reaches the user (the fatal log prints it byte for byte).
struct Error {
  std::string text;
  bool operator==(const Error&) const = default;
};

template <class T>
using Result = std::expected<T, Error>;

}  // namespace ui
