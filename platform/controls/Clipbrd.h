// The class library's clipboard object over the window system's clipboard.
// Open and Close nest; a property read or write outside an Open opens and
// closes around itself.
#pragma once

#include "platform/rtl/Types.h"
#include "platform/win/Windows.h"

namespace kx {

class TClipboard {
public:
    void Open();
    void Close();
    void Clear();
    bool HasFormat(UINT Format) const;
    String AsText() const;
    void SetAsText(const String& Value);
    // Up to BufSize - 1 bytes of the text (UTF-8, NUL-terminated); the count copied.
    Integer GetTextBuf(char* Buffer, Integer BufSize) const;
    void SetTextBuf(const char* Buffer);

private:
    Integer FOpenRefCount = 0;
    bool FAllocated = false;
};

// The process's clipboard object.
TClipboard* Clipboard();

} // namespace kx
