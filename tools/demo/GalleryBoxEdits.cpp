#include "tools/demo/GalleryBoxEdits.h"

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsRange.h"

namespace kx::demo {
namespace {

constexpr Integer kHalfWidth = 198, kEditWidth = 104, kRow = 26;

struct THalf {
    TGalleryForm* Form;
    TSectionPanel* Panel;
    TkxSkinData* Skin;
    String Prefix;
    TPoint Origin;
};

template <typename T> T* Put(const THalf& h, T* control, const String& name, const TRect& bounds) {
    control->SetName(h.Prefix + name);
    control->SetParent(h.Panel);
    control->SetBoundsRect(bounds);
    return control;
}

TkxSkinEdit* NewEdit(const THalf& h, const String& name, Integer row, const String& text) {
    auto* e = new TkxSkinEdit(h.Form);
    Put(h, e, name, Bounds(h.Origin.X, h.Origin.Y + row * kRow, kEditWidth, 22));
    e->SetText(text);
    e->SetSkinData(h.Skin);
    return e;
}

void BuildEdits(const THalf& h) {
    auto* typed = NewEdit(h, "EditTyped", 0, "Typed into");
    typed->SetSelStart(5);
    // Shown as the mouse over it would show it, without a poll ending it.
    auto* hot = NewEdit(h, "EditHot", 1, "Hot");
    auto stageHot = [hot] {
        hot->FMouseIn = true;
        if (hot->SkinData() && hot->FIndex != -1) hot->Font()->SetColor(hot->ActiveFontColor);
        // The hot frame too.
        if (hot->HandleAllocated())
            RedrawWindow(hot->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    };
    stageHot();
    // Again whenever the page's states are staged: a skin switched while
    // the page is hidden gives the edit its record's resting colour.
    h.Form->AddStage(stageHot);
    auto* ro = NewEdit(h, "EditReadOnly", 2, "Read-only");
    ro->SetReadOnly(true);
    auto* off = NewEdit(h, "EditDisabled", 3, "Disabled");
    off->SetEnabled(false);
    auto* b = new TkxSkinEdit(h.Form);
    b->SetButtonMode(true);
    b->SetSkinDataName("buttonedit");
    Put(h, b, "EditButton", Bounds(h.Origin.X, h.Origin.Y + 4 * kRow, kEditWidth, 22));
    b->SetText("Button mode");
    b->SetSkinData(h.Skin);
}

// A password edit and a URL edit, and below them a memo with more lines
// than it shows and its skinned scroll bar.
void BuildMemo(const THalf& h) {
    constexpr Integer kBar = 16, kColumn = kHalfWidth - kEditWidth - 8, kMemoWidth = kColumn - kBar,
                      kMemoHeight = 3 * kRow - 4;
    const Integer x = h.Origin.X + kEditWidth + 6;
    auto* pw = new TkxSkinPasswordEdit(h.Form);
    Put(h, pw, "Password", Bounds(x, h.Origin.Y, kColumn, 22));
    pw->SetText("secret");
    pw->SetSkinData(h.Skin);
    auto* url = new TkxSkinURLEdit(h.Form);
    Put(h, url, "URLEdit", Bounds(x, h.Origin.Y + kRow, kColumn, 22));
    url->SetText("https://example.com/");
    url->SetSkinData(h.Skin);
    const Integer y = h.Origin.Y + 2 * kRow;
    auto* bar = new TkxSkinScrollBar(h.Form);
    bar->SetKind(sbVertical);
    bar->SetSkinDataName("vscrollbar");
    Put(h, bar, "MemoV", Bounds(x + kMemoWidth, y, kBar, kMemoHeight));
    bar->SetSkinData(h.Skin);
    auto* m = new TkxSkinMemo(h.Form);
    Put(h, m, "Memo", Bounds(x, y, kMemoWidth, kMemoHeight));
    m->SetText("A memo\r\ntyped into,\r\nwith more\r\nlines than\r\nit shows:\r\nits bar\r\nfollows the\r\ntext as it\r\nscrolls,\r\nline by\r\nline.");
    m->SetVScrollBar(bar);
    m->SetSkinData(h.Skin);
}

void BuildHalf(const THalf& h) {
    if (h.Skin) h.Panel->AddSkinBackdrop(Bounds(h.Origin.X - 2, h.Origin.Y - 2, kHalfWidth, 5 * kRow + 2));
    BuildEdits(h);
    BuildMemo(h);
}

// The frameless memo: one with more lines than it shows and its linked
// skinned bar, and beside it one hovered and one disabled.
void BuildFramelessHalf(const THalf& h) {
    constexpr Integer kBar = 16, kMemoWidth = 92, kHeight = 80, kSmallWidth = kHalfWidth - kMemoWidth - kBar - 10,
                      kSmallHeight = (kHeight - 4) / 2;
    if (h.Skin) h.Panel->AddSkinBackdrop(Bounds(h.Origin.X - 2, h.Origin.Y - 2, kHalfWidth, kHeight + 4));
    auto* bar = new TkxSkinScrollBar(h.Form);
    bar->SetKind(sbVertical);
    bar->SetSkinDataName("vscrollbar");
    Put(h, bar, "Memo2V", Bounds(h.Origin.X + kMemoWidth, h.Origin.Y, kBar, kHeight));
    bar->SetSkinData(h.Skin);
    auto* m = new TkxSkinMemo2(h.Form);
    Put(h, m, "Memo2", Bounds(h.Origin.X, h.Origin.Y, kMemoWidth, kHeight));
    m->SetText("Frameless,\r\nits own\r\nbar beside\r\nit, more\r\nlines than\r\nit shows:\r\nthe bar\r\nscrolls it\r\nline by\r\nline.");
    m->SetVScrollBar(bar);
    m->SetSkinData(h.Skin);
    const Integer x = h.Origin.X + kMemoWidth + kBar + 6;
    auto* hot = new TkxSkinMemo2(h.Form);
    Put(h, hot, "Memo2Hot", Bounds(x, h.Origin.Y, kSmallWidth, kSmallHeight));
    hot->SetText("Hot");
    hot->SetSkinData(h.Skin);
    // Shown as the mouse over it would show it, without a poll ending it,
    // and staged again with its page (see BuildEdits).
    auto stageHot = [hot] {
        hot->FMouseIn = true;
        if (hot->SkinData() && hot->FIndex != -1) {
            if (hot->UseSkinFontColor()) hot->Font()->SetColor(hot->ActiveFontColor);
            hot->SetColor(hot->ActiveBGColor);
        }
    };
    stageHot();
    h.Form->AddStage(stageHot);
    auto* off = new TkxSkinMemo2(h.Form);
    Put(h, off, "Memo2Disabled", Bounds(x, h.Origin.Y + kSmallHeight + 4, kSmallWidth, kSmallHeight));
    off->SetText("Disabled");
    off->SetSkinData(h.Skin);
    off->SetEnabled(false);
}

} // namespace

void BuildFramelessMemos(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect area = Panel->ContentRect();
    BuildFramelessHalf({Form, Panel, Form->Skin(), "BoxSkin", TPoint{area.Left + 4, area.Top + 4}});
    BuildFramelessHalf({Form, Panel, nullptr, "BoxPlain", TPoint{area.Left + 4 + kHalfWidth + 6, area.Top + 4}});
}

void BuildBoxEdits(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect area = Panel->ContentRect();
    BuildHalf({Form, Panel, Form->Skin(), "BoxSkin", TPoint{area.Left + 4, area.Top + 4}});
    BuildHalf({Form, Panel, nullptr, "BoxPlain", TPoint{area.Left + 4 + kHalfWidth + 6, area.Top + 4}});
}

} // namespace kx::demo
