// The fixture of the skinned-menu tests: a skinned form, a popup menu on
// it, an opener control that logs the engine's messages, and helpers that
// find the open levels and their items on the screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "menus/SkinPopupMenu.h"
#include "platform/win/Clock.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {

// A windowed control that writes the engine's messages into a log.
class TLoggingOpener : public TCustomControl {
public:
    TLoggingOpener(TComponent* AOwner, std::vector<String>* ALog) : TCustomControl(AOwner), Log(ALog) {}
    std::vector<String>* Log;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_CLOSESKINMENU) Log->push_back("opener:close");
        if (Message.Msg == WM_AFTERDISPATCH) Log->push_back("opener:afterdispatch");
        TCustomControl::WndProc(Message);
    }
};

class SkinMenuFixture : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        F = NewForm(Rect(100, 100, 500, 400));
        N = new TkxNorvane(F);
        PM = new TkxSkinPopupMenu(F);
        N->OnSkinMenuClose = [this](TObject*) { Log.push_back("form:close"); };
        PumpUntilIdle();
    }

    TMenuItem* Add(TMenuItem* Parent, const String& Caption, bool Enabled = true) {
        auto* item = new TMenuItem(PM);
        item->SetCaption(Caption);
        item->SetEnabled(Enabled);
        item->OnClick = [this, Caption](TObject*) { Log.push_back("command:" + Caption); };
        Parent->Add(item);
        return item;
    }
    TMenuItem* Add(const String& Caption, bool Enabled = true) { return Add(PM->Items(), Caption, Enabled); }

    TkxSkinMenu* Engine() const { return N->SkinMenu; }
    Integer Levels() const { return Engine()->LevelCount(); }
    TkxSkinPopupWindow* Level(Integer I) const { return Engine()->FPopupList.at(static_cast<size_t>(I)); }
    TRect LevelRect(Integer I) const {
        RECT r{};
        GetWindowRect(Level(I)->WindowHandle(), &r);
        return r;
    }
    // The middle of item Index of level I, on the screen.
    TPoint ItemCentre(Integer I, Integer Index) const {
        const TRect w = LevelRect(I);
        const TRect r = Level(I)->Item(Index)->ObjectRect;
        return Point(w.Left + (r.Left + r.Right) / 2, w.Top + (r.Top + r.Bottom) / 2);
    }
    // The pointer rests on an item long enough for the level's poll.
    void Hover(Integer I, Integer Index) {
        const TPoint p = ItemCentre(I, Index);
        Move(p.X, p.Y);
        Advance(60);
    }
    Integer Active(Integer I = 0) const { return Level(I)->ActiveItem; }

    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TkxSkinPopupMenu* PM = nullptr;
    std::vector<String> Log;
};

} // namespace kx::test
