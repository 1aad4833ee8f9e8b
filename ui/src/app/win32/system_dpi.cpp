#include "app/win32/system_dpi.h"

#include <windows.h>

namespace ui::win32 {
namespace {

// shellscalingapi.h's MDT_EFFECTIVE_DPI and GetDpiForMonitor, spelled out for the run-time lookup.
constexpr int effectiveDpi = 0;
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

GetDpiForMonitorFn getDpiForMonitor() {
  static const GetDpiForMonitorFn found = [] {
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    FARPROC proc = shcore ? GetProcAddress(shcore, "GetDpiForMonitor") : nullptr;
    return reinterpret_cast<GetDpiForMonitorFn>(reinterpret_cast<void*>(proc));
  }();
  return found;
}

}  // namespace

std::optional<float> systemDpi() {
  if (GetDpiForMonitorFn query = getDpiForMonitor()) {
    // The monitor that holds the screen's origin is the primary one.
    HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    UINT x = 0, y = 0;
    if (SUCCEEDED(query(primary, effectiveDpi, &x, &y))) return float(x);
  }
  HDC screen = GetDC(nullptr);
  if (!screen) return std::nullopt;
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return float(dpi);
}

}  // namespace ui::win32
