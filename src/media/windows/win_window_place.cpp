// The game's window on a Windows desktop: its opening size for the monitor's scale, its place
// in the middle of the monitor's work area, its smallest size and its new size when it moves to
// a monitor of another scale (see win_desktop.h).
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "media/windows/win_desktop.h"

namespace bw {

namespace {

// The window's frame (title bar and borders) around a client area of the given size.
PixelSize frameAround(HWND window, PixelSize client) {
    RECT rect{0, 0, client.width, client.height};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Beside SFML's own handling of the window's messages: the smallest size Windows lets the
// player give it, and the size Windows suggests when it moves to a monitor of another scale.
LRESULT CALLBACK followWindowMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR smallestClient) {
    switch (message) {
    case WM_GETMINMAXINFO: {
        const auto packed = static_cast<std::uint32_t>(smallestClient);
        const PixelSize smallest = frameAround(
            window, {static_cast<int>(packed >> 16), static_cast<int>(packed & 0xffff)});
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize.x = smallest.width;
        limits->ptMinTrackSize.y = smallest.height;
        return 0;
    }
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, followWindowMessages, 1);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

int WinDesktopDisplay::scale() const {
    // The monitor's scale in whole steps, as on any desktop: 100 % and 150 % open at 640 x 480,
    // 200 % at 1280 x 960, so that every picture pixel is a sharp block.
    return std::max(1, static_cast<int>(dpi_ / 96));
}

void WinDesktopDisplay::createWindow(PixelRect, const std::function<void()>& create) {
    create();
}

void WinDesktopDisplay::settleWindow(WindowId window, PixelSize opening) {
    const auto handle = static_cast<HWND>(windowOfId(window));
    // Centred with its frame on the work area of its monitor, wholly on it where it fits.
    const PixelSize outer = frameAround(handle, opening);
    const PixelRect place = centredOn(outer, work_);
    SetWindowPos(handle, nullptr, place.x, place.y, outer.width, outer.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const PixelSize smallest = smallestWindowSize(opening);
    SetWindowSubclass(handle, followWindowMessages, 1,
                      (static_cast<DWORD_PTR>(smallest.width) << 16) |
                          static_cast<DWORD_PTR>(smallest.height));
}

} // namespace bw
