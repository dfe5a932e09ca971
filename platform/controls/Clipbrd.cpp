/*
 * Reads and writes text on the system clipboard through one shared object, whose nesting counter
 * decides which calls really open and close the clipboard.
 */
#include "platform/controls/Clipbrd.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"

namespace kx {

// Only the outermost Open, with the count at 0, takes the clipboard. If that fails it throws
// before counting, so no Close is owed.
void TClipboard::Open() {
    if (FOpenRefCount == 0) {
        if (!OpenClipboard(nullptr)) throw EInvalidOperation("Cannot open clipboard");
        FAllocated = false;
    }
    ++FOpenRefCount;
}

void TClipboard::Close() {
    // An unmatched Close does nothing, so the count never drops below 0.
    if (FOpenRefCount == 0) return;
    if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
    Open();
    EmptyClipboard();
    FAllocated = true;
    Close();
}

bool TClipboard::HasFormat(UINT Format) const { return IsClipboardFormatAvailable(Format) != 0; }

String TClipboard::AsText() const {
    auto* self = const_cast<TClipboard*>(this);
    self->Open();
    String text;
    if (const auto* w = static_cast<const WideChar*>(GetClipboardData(CF_UNICODETEXT))) {
        size_t n = 0;
        while (w[n]) ++n;
        text = UTF16ToUTF8(w, n);
    }
    self->Close();
    return text;
}

void TClipboard::SetAsText(const String& Value) { SetTextBuf(Value.c_str()); }

Integer TClipboard::GetTextBuf(char* Buffer, Integer BufSize) const {
    if (!Buffer || BufSize <= 0) return 0;
    const String t = AsText();
    // One byte is kept for the NUL: a 10-byte text and a BufSize of 5 copy 4 bytes and return 4.
    const auto n = static_cast<size_t>(std::min<Integer>(static_cast<Integer>(t.size()), BufSize - 1));
    std::memcpy(Buffer, t.data(), n);
    Buffer[n] = '\0';
    return static_cast<Integer>(n);
}

void TClipboard::SetTextBuf(const char* Buffer) {
    Open();
    EmptyClipboard();
    SetClipboardData(CF_TEXT, const_cast<char*>(Buffer ? Buffer : ""));
    Close();
}

TClipboard* Clipboard() {
    static TClipboard c;
    return &c;
}

} // namespace kx
