// The game's window on a Windows desktop (see win_desktop.h).
#include "media/windows/win_desktop.h"

#include <windows.h>

#include <cstdint>

namespace bw {

namespace {

// Per-monitor awareness (version 2 where Windows has it): each monitor's scale is the game's
// to apply, and a window moved to another monitor is told its new scale.
void becomeScaleAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto setContext = user32 ? reinterpret_cast<SetContext>(reinterpret_cast<void*>(
                                         GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                                   : nullptr;
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, then _PER_MONITOR_AWARE
    if (setContext && (setContext(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-4))) ||
                       setContext(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-3))))) {
        return;
    }
    SetProcessDPIAware();
}

// The monitor's effective DPI (Windows 8.1 and later), else the desktop's.
unsigned monitorDpi(HMONITOR monitor) {
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    if (const HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        const auto getDpi = reinterpret_cast<GetDpi>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0, y = 0;
        const bool got = getDpi && getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y) == S_OK;
        FreeLibrary(shcore);
        if (got && x > 0) return x;
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

// Whether an OpenGL context can be made on a window of this desktop, as SFML will make one:
// a double-buffered RGBA pixel format, and a context on it. A hidden window of its own is
// made and destroyed for the question.
bool openGlAvailable(std::string& error) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"BramblewardOpenGlCheck";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowW(windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                      nullptr, instance, nullptr);
    if (!window) {
        error = "no window can be created";
        return false;
    }
    const HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ChoosePixelFormat(dc, &format);
    bool available = false;
    if (chosen == 0 || !SetPixelFormat(dc, chosen, &format)) {
        error = "no OpenGL: the display offers no OpenGL pixel format (is a graphics driver "
                "installed?)";
    } else if (const HGLRC context = wglCreateContext(dc)) {
        wglDeleteContext(context);
        available = true;
    } else {
        error = "no OpenGL: the graphics driver gives no OpenGL context";
    }
    ReleaseDC(window, dc);
    DestroyWindow(window);
    UnregisterClassW(windowClass.lpszClassName, instance);
    return available;
}

} // namespace

std::unique_ptr<DesktopDisplay> openDesktopDisplay(std::string& error) {
    auto display = std::make_unique<WinDesktopDisplay>();
    if (!display->open(error)) return nullptr;
    return display;
}

bool WinDesktopDisplay::open(std::string& error) {
    becomeScaleAware();
    if (!openGlAvailable(error)) return false;
    POINT pointer{};
    GetCursorPos(&pointer);
    const HMONITOR monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        work_ = {info.rcWork.left, info.rcWork.top, info.rcWork.right - info.rcWork.left,
                 info.rcWork.bottom - info.rcWork.top};
    }
    dpi_ = monitorDpi(monitor);
    const HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    if (bits >= 16) depth_ = static_cast<unsigned>(bits);
    return true;
}

// --- WinWindowWatch -------------------------------------------------------------------------

WinWindowWatch::~WinWindowWatch() {
    holdScreenSaver(false);
}

void* windowOfId(WindowId window) {
    // A window handle's value fits in 32 bits and is sign-extended (as between 32- and 64-bit
    // programs), which is how it comes back from the number.
    return reinterpret_cast<void*>(
        static_cast<std::intptr_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(window))));
}

std::unique_ptr<WindowWatch> watchWindow(WindowId window) {
    auto watch = std::make_unique<WinWindowWatch>();
    watch->open(window);
    return watch;
}

void WinWindowWatch::open(WindowId window) {
    window_ = windowOfId(window);
    update();
}

void WinWindowWatch::update() {
    const auto window = static_cast<HWND>(window_);
    hidden_ = window && (IsIconic(window) || !IsWindowVisible(window));
}

bool WinWindowWatch::keyboardReaches() const {
    const auto window = static_cast<HWND>(window_);
    return window && GetForegroundWindow() == window && !IsIconic(window);
}

void WinWindowWatch::holdScreenSaver(bool hold) {
    if (hold == held_) return;
    held_ = hold;
    SetThreadExecutionState(hold ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED
                                 : ES_CONTINUOUS);
}

} // namespace bw
