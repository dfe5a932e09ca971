// The system's edit window class ("EDIT"), single- and multi-line, and the
// text engine under it.
//
// The window keeps its text in UTF-16 as one buffer with the starts of its
// lines (the lines as shown: with word wrap, a hard line is several). Every
// position the messages take or answer counts UTF-16 code units; a position
// inside a surrogate pair moves to the pair's start. WM_SETTEXT, WM_GETTEXT
// and EM_REPLACESEL carry UTF-8, as every text message of the platform does.
//
// A change re-lays the lines from the one it touched (with word wrap, from
// the line before) until a new line start agrees with an old one again, and
// repaints only those lines unless the line count changed. The parent hears
// EN_UPDATE and EN_CHANGE through WM_COMMAND, EN_VSCROLL / EN_HSCROLL when
// the view moved, EN_MAXTEXT when typed text did not fit the limit; the
// colours come from WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC while read-only or
// disabled), and a NULL_BRUSH answer leaves the background unpainted.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/Windows.h"

namespace kx {

constexpr const char* WC_EDIT = "EDIT";

// Registers the class; creating a wrapper's window does it, code creating
// the window by class name calls it first.
void RegisterEditClass();

// A window carrying this property hides the scroll bars its text does not
// need instead of disabling them (the rich edit's class sets it).
constexpr const char* kEditHideNoScrollProp = "kx.EditHideNoScroll";

// A window carrying this property refuses every edit from the user (typing,
// Backspace and Delete, cut, paste, clear, undo) as a read-only one does,
// while it keeps the colours and the caret of an editable window; copying
// still works. The library's edits keep a read-only mode of their own on it.
constexpr const char* kEditRefuseEditsProp = "kx.EditRefuseEdits";

// ---- styles ----
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

// ---- messages ----
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SETRECT = 0x00B3;
constexpr UINT EM_SETRECTNP = 0x00B4;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_FMTLINES = 0x00C8;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_SETTABSTOPS = 0x00CB;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;

constexpr WPARAM EC_LEFTMARGIN = 0x0001;
constexpr WPARAM EC_RIGHTMARGIN = 0x0002;
constexpr WORD EC_USEFONTINFO = 0xFFFF;

// ---- notifications (the high word of WM_COMMAND's WParam) ----
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_HSCROLL = 0x0601;
constexpr WORD EN_VSCROLL = 0x0602;

// ---------------------------------------------------------------------------
// The text engine: one UTF-16 buffer, the starts and widths of its lines.

// Advances of the characters of one font, measured once each.
class TEditCharWidths {
public:
    // The advance of a code point; a tab is handled by the caller.
    int Advance(char32_t C) {
        if (C < 128) {
            int& w = ascii_[C];
            if (w < 0) w = Fetch(C);
            return w;
        }
        auto it = other_.find(C);
        if (it != other_.end()) return it->second;
        const int w = Fetch(C);
        other_.emplace(C, w);
        return w;
    }
    // Forgets the advances (the font changed) and measures with Font from now on.
    void Reset(HFONT Font);
    // The advances of the ASCII characters, every one measured.
    const int* Ascii() {
        if (!primed_) {
            for (char32_t c = 0; c < 128; ++c) Advance(c);
            primed_ = true;
        }
        return ascii_;
    }
    // Every character shows as this one (a password character), 0: none.
    void SetMask(char32_t C) {
        if (mask_ != C) Reset(font_);
        mask_ = C;
    }
    char32_t Mask() const { return mask_; }
    int TabStop = 32; // pixels between tab stops

private:
    int Fetch(char32_t C);
    int ascii_[128] = {};
    std::unordered_map<char32_t, int> other_;
    HFONT font_ = nullptr;
    char32_t mask_ = 0;
    bool reset_ = false;
    bool primed_ = false;
};

class TEditText {
public:
    // The lines a change re-laid: First .. First + NewCount replace what
    // were First .. First + OldCount.
    struct TChange {
        int First = 0;
        int OldCount = 0;
        int NewCount = 0;
    };

    explicit TEditText(TEditCharWidths* Widths) : widths_(Widths) {}

    const std::u16string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    int LineCount() const { return static_cast<int>(starts_.size()); }
    int LineStart(int Line) const { return starts_[static_cast<size_t>(Line)]; }
    // The end of the line's characters, before its line break.
    int LineEnd(int Line) const;
    int LineWidth(int Line) const { return widths_line_[static_cast<size_t>(Line)]; }
    int LineFromChar(int Pos) const;
    int MaxWidth() const;

    // Multi-line: CR LF, a lone LF and a lone CR end a line. WrapWidth > 0
    // wraps lines at word boundaries to that many pixels.
    void SetMode(bool MultiLine, int WrapWidth);
    bool MultiLine() const { return multi_; }
    int WrapWidth() const { return wrap_; }

    void SetText(std::u16string Text);
    TChange Replace(int Start, int End, const std::u16string& With);
    // Lays every line out again (the font or the wrap width changed).
    void Relayout();

    // The x of Pos within its line (from the line's start) and the
    // position nearest to X in Line.
    int XOfPos(int Line, int Pos) const;
    int PosOfX(int Line, int X) const;

    // Overwrites the buffer before it goes (password text).
    void Wipe();
    bool Secure = false;

private:
    int Measure(int From, int To) const;
    // Lays out the line starting at Pos: its width, and the next line's
    // start or -1 when it is the last.
    int NextLine(int Pos, int& Width) const;
    int AdvanceAt(int& I) const; // the advance of the character at I (a tab from x 0), I moved past it
    void Assign(std::u16string&& Text);

    TEditCharWidths* widths_;
    std::u16string text_;
    std::vector<int> starts_{0};
    std::vector<int> widths_line_{0};
    mutable std::map<int, int> widthCounts_; // width -> lines of that width
    mutable bool histogram_ = false;
    bool multi_ = false;
    int wrap_ = 0;
};

// UTF-16 helpers the edits share.
inline bool IsHighSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }
// Pos moved off the middle of a surrogate pair and into 0 .. Text.size().
int EditClampPos(const std::u16string& Text, long long Pos);

} // namespace kx
