// Temporary stand-in until the input router lands; delete when it does.
#include "input/router.h"
namespace ui::input {
struct Router::Impl {};
Router::Router() = default;
Router::~Router() = default;
bool Router::dispatch(const RawPointer&) { return false; }
bool Router::dispatch(const RawKey&) { return false; }
bool Router::dispatch(const RawFocus&) { return false; }
bool Router::frame(const OpList&) { return false; }
std::span<const Event> Router::events(Tag) { return {}; }
bool Router::focused(Tag) const { return false; }
}  // namespace ui::input
