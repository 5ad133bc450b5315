/*
 * Hands out the canvas a window is painted on: its own, or one kept for it in a locked map until
 * ReleaseWindowSurface erases it.
 */
#include "platform/vcl/Messages.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/vcl/Controls.h"

namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::map<HWND, std::unique_ptr<TCanvas>>& Surfaces() {
    static std::map<HWND, std::unique_ptr<TCanvas>> s;
    return s;
}

}  // namespace

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!window) return nullptr;
    HDC dc = static_cast<TWinControl*>(window)->GetCanvas();
    if (!dc) {
        std::lock_guard<std::mutex> lock(Lock());
        // The lookup makes an empty entry for a new window, filled just below; later paints get
        // the same canvas. The lock guards the map, not the drawing on the canvas.
        auto& surface = Surfaces()[window];
        if (!surface) surface = std::make_unique<TCanvas>();
        dc = surface.get();
    }
    if (paint) {
        paint->hdc = dc;
        paint->fErase = FALSE;
    }
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) { return window ? TRUE : FALSE; }

TCanvas* WindowSurface(HWND window) {
    std::lock_guard<std::mutex> lock(Lock());
    auto it = Surfaces().find(window);
    return it == Surfaces().end() ? nullptr : it->second.get();
}

void ReleaseWindowSurface(HWND window) {
    std::lock_guard<std::mutex> lock(Lock());
    Surfaces().erase(window);
}
