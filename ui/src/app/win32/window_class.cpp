#include "app/win32/window_class.h"

#include <string>

#include "win32/system_message.h"

namespace ui::win32 {
namespace {

Error failure(const char* call) { return Error{std::string(call) + " failed: " + systemMessage(GetLastError())}; }

Result<WindowClass> registerClass(WNDPROC handler) {
  // System-level awareness: the system does not scale the window. Its failure changes nothing.
  SetProcessDPIAware();
  WindowClass c;
  c.module = GetModuleHandleW(nullptr);
  if (!c.module) return std::unexpected(failure("GetModuleHandleW"));
  // IDC_ARROW is a resource number, spelled as the narrow kind of pointer outside UNICODE builds.
  c.arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  if (!c.arrow) return std::unexpected(failure("LoadCursorW"));
  // The executable's icon 1 where it has one; without it the system's default icon shows.
  auto icon = static_cast<HICON>(
      LoadImageW(c.module, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  c.name = L"vurel.window";
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = classStyle;
  wc.lpfnWndProc = handler;
  wc.hInstance = c.module;
  wc.hIcon = icon;
  // No class cursor (the window sets the arrow itself over the client area), no background
  // brush (the system never paints the client area), no menu, no small icon.
  wc.lpszClassName = c.name;
  if (!RegisterClassExW(&wc)) return std::unexpected(failure("RegisterClassExW"));
  return c;
}

}  // namespace

const Result<WindowClass>& windowClass(WNDPROC handler) {
  static const Result<WindowClass> registered = registerClass(handler);
  return registered;
}

}  // namespace ui::win32
