/*
 * Connects the window system's idle wait to a replaceable presenter and takes pictures of the
 * screen or of one window. SetPresenter installs a wait callback that first composes and shows
 * what changed, then blocks in whichever presenter is current at that moment. Screen snapshots go
 * through the same composing step, while window snapshots render a single layer on their own.
 */
#include "platform/display/Presenter.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"

namespace kx {
namespace {

// Desktop damage count at the last present; the all-ones start value matches no real count, so the
// first present shows the whole screen even with no damage.
uint64_t presentedAt = ~uint64_t(0);
bool chosen = false;

std::unique_ptr<TPresenter>& Slot() {
    static std::unique_ptr<TPresenter> presenter;
    return presenter;
}

} // namespace

void THeadlessPresenter::Present(const TSurface&, const std::vector<TRect>& damage) {
    if (!damage.empty()) ++presents_;
}

bool THeadlessPresenter::WaitForEvents(uint32_t timeoutMs) {
    // An infinite timeout returns at once, since nothing could end the sleep.
    if (timeoutMs != INFINITE && timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
}

void SetPresenter(std::unique_ptr<TPresenter> presenter) {
    Slot() = presenter ? std::move(presenter) : std::make_unique<THeadlessPresenter>();
    chosen = true;
    presentedAt = ~uint64_t(0);
    InstallDesktopCompositor();
    Desktop::SetWaitForInput([](uint32_t timeoutMs) {
        PresentScreen();
        return CurrentPresenter().WaitForEvents(timeoutMs);
    });
}

bool PresenterChosen() { return chosen; }

TPresenter& CurrentPresenter() {
    if (!Slot()) Slot() = std::make_unique<THeadlessPresenter>();
    return *Slot();
}

void PresentScreen() {
    TCompositor& c = DesktopCompositor();
    // What ComposeScreen recomposed, here or for a snapshot since, is what
    // the presenter has to show; the drag outline is drawn over the composed
    // image, so a change of the desktop with nothing recomposed shows again
    // whole.
    uint64_t count = Desktop::DamageCount();
    // The count is read before composing, so a change made meanwhile still differs at the next
    // call.
    const TSurface& screen = ComposeScreen();
    std::vector<TRect> damage = TakeComposedDamage();
    if (count != presentedAt && damage.empty()) damage.push_back({0, 0, c.ScreenSize().cx, c.ScreenSize().cy});
    presentedAt = count;
    CurrentPresenter().Present(screen, damage);
}

TSnapshot SnapshotScreen() {
    // The composed damage is not taken here, so the next PresentScreen still passes it on.
    ComposeScreen();
    return DesktopCompositor().Snapshot();
}

TSnapshot SnapshotWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return {};
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (!root) root = hwnd;
    for (const TCompositorLayer& l : DesktopLayers()) {
        if (l.Window != root) continue;
        TSnapshot whole = RenderLayer(l);
        if (root == hwnd) return whole;
        RECT r{};
        if (!IsWindowVisible(hwnd) || !GetWindowRect(hwnd, &r)) return {};
        // Both rectangles come from the window system, inside its coordinate range.
        const int64_t left = int64_t(r.Left) - l.Bounds.Left, top = int64_t(r.Top) - l.Bounds.Top;
        const int64_t w = int64_t(r.Right) - r.Left, h = int64_t(r.Bottom) - r.Top;
        TSnapshot cut;
        // Each side is checked before the product, and an oversized or far-off child gives an
        // empty picture.
        if (w <= 0 || h <= 0 || w > kMaxPicture || h > kMaxPicture || w * h > kMaxPicture || std::abs(left) > INT32_MAX / 2 ||
            std::abs(top) > INT32_MAX / 2)
            return cut;
        // A child at screen x 130 in a window at 100 is cut from column 30; the offset may be
        // negative.
        const TRect part = Bounds(Integer(left), Integer(top), Integer(w), Integer(h));
        cut.Width = part.Width();
        cut.Height = part.Height();
        cut.Pixels.resize(size_t(cut.Width) * size_t(cut.Height));
        for (Integer y = 0; y < cut.Height; ++y)
            for (Integer x = 0; x < cut.Width; ++x)
                cut.Pixels[size_t(y) * size_t(cut.Width) + size_t(x)] = whole.Pixel(part.Left + x, part.Top + y);
        return cut;
    }
    return {};
}

} // namespace kx
