// The clipboard: text (CF_UNICODETEXT as UTF-16, CF_TEXT and CF_OEMTEXT as
// the platform's UTF-8, each made from the other on demand) and a bitmap.
// It is the process's own unless a presenter bridges it to the system's
// (the X selections): then text put here is offered to other programs when
// the clipboard closes, and text another program owns is fetched on read.
#include "platform/rtl/Encoding.h"
#include "platform/win/WindowSystem.h"

namespace kx {

using namespace win;

namespace {

struct TClipboardState {
    bool Open = false;
    HWND Opener = nullptr;
    HWND Owner = nullptr;
    bool HasText = false;
    String Text;
    WideString Wide;
    bool WideValid = false;
    HBITMAP Bitmap = nullptr;
    bool Changed = false;   // text set since the clipboard opened
    bool Elsewhere = false; // another program owns the system's clipboard
    Desktop::TClipboardBridge Bridge;
};

TClipboardState& C() {
    static TClipboardState c;
    return c;
}

void FreeBitmap() {
    TClipboardState& c = C();
    if (c.Bitmap) DeleteObject(c.Bitmap);
    c.Bitmap = nullptr;
}

void DropText() {
    TClipboardState& c = C();
    c.HasText = false;
    c.Text.clear();
    c.Wide.clear();
    c.WideValid = false;
}

void PutText(String text) {
    TClipboardState& c = C();
    c.Text = std::move(text);
    c.HasText = true;
    c.WideValid = false;
    c.Changed = true;
    c.Elsewhere = false;
}

// The text to read: another program's, asked for now, or our own.
bool CurrentText() {
    TClipboardState& c = C();
    if (c.Elsewhere && c.Bridge.Fetch) {
        String t;
        if (!c.Bridge.Fetch(t)) {
            DropText();
            return false;
        }
        if (!c.HasText || t != c.Text) {
            c.Text = std::move(t);
            c.WideValid = false;
        }
        c.HasText = true;
    }
    return c.HasText;
}

bool IsText(UINT format) { return format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT; }

} // namespace

namespace win {

void ResetClipboard() {
    TClipboardState& c = C();
    FreeBitmap();
    DropText();
    c.Open = false;
    c.Opener = c.Owner = nullptr;
    c.Changed = false;
    c.Elsewhere = false;
}

} // namespace win

void Desktop::SetClipboardBridge(TClipboardBridge bridge) {
    TClipboardState& c = C();
    c.Bridge = std::move(bridge);
    // Until the process copies, what another program copied is what a paste reads.
    if (c.Bridge.Fetch && !c.HasText && !c.Bitmap) c.Elsewhere = true;
}

void Desktop::ClipboardTakenElsewhere() {
    TClipboardState& c = C();
    DropText();
    FreeBitmap();
    c.Owner = nullptr;
    c.Elsewhere = true;
}

void Desktop::SelectionChanged(const String& text) {
    if (C().Bridge.Selected) C().Bridge.Selected(text);
}

BOOL OpenClipboard(HWND owner) {
    TClipboardState& c = C();
    if (c.Open) return FALSE;
    if (owner && !W(owner)) return FALSE;
    c.Open = true;
    c.Opener = owner;
    c.Changed = false;
    return TRUE;
}

BOOL CloseClipboard() {
    TClipboardState& c = C();
    if (!c.Open) return FALSE;
    c.Open = false;
    c.Opener = nullptr;
    if (c.Changed && c.HasText && c.Bridge.Offer) c.Bridge.Offer(c.Text);
    c.Changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    TClipboardState& c = C();
    if (!c.Open) return FALSE;
    FreeBitmap();
    DropText();
    c.Elsewhere = false;
    c.Owner = c.Opener;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    TClipboardState& c = C();
    if (!c.Open) return nullptr;
    switch (format) {
        case CF_BITMAP: {
            auto bmp = static_cast<HBITMAP>(data);
            if (!bmp || GetObjectType(bmp) != OBJ_BITMAP) return nullptr;
            if (c.Bitmap != bmp) FreeBitmap();
            c.Bitmap = bmp;
            return bmp;
        }
        case CF_UNICODETEXT: {
            if (!data) return nullptr;
            const auto* w = static_cast<const WideChar*>(data);
            size_t n = 0;
            while (w[n]) ++n;
            WideString wide(w, n);
            PutText(UTF16ToUTF8(wide));
            c.Wide = std::move(wide);
            c.WideValid = true;
            return const_cast<WideChar*>(c.Wide.c_str());
        }
        case CF_TEXT:
        case CF_OEMTEXT:
            if (!data) return nullptr;
            PutText(static_cast<const char*>(data));
            return const_cast<char*>(c.Text.c_str());
        default: return nullptr;
    }
}

HANDLE GetClipboardData(UINT format) {
    TClipboardState& c = C();
    if (!c.Open) return nullptr;
    if (format == CF_BITMAP) return c.Bitmap;
    if (!IsText(format) || !CurrentText()) return nullptr;
    if (format != CF_UNICODETEXT) return const_cast<char*>(c.Text.c_str());
    if (!c.WideValid) {
        c.Wide = UTF8ToUTF16(c.Text);
        c.WideValid = true;
    }
    return const_cast<WideChar*>(c.Wide.c_str());
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format == CF_BITMAP) return C().Bitmap != nullptr;
    return IsText(format) && CurrentText();
}

HWND GetClipboardOwner() { return W(C().Owner) ? C().Owner : nullptr; }

BOOL SetClipboardText(const String& text) {
    if (!C().Open) return FALSE;
    PutText(text);
    return TRUE;
}

String GetClipboardText() { return CurrentText() ? C().Text : String(); }

} // namespace kx
