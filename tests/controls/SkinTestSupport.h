// Skins made by the tests: a picture whose every pixel tells where it came
// from, and records added to a skin-data component by hand, as the skin
// reader would leave them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/controls/Forms.h"
#include "platform/gdi/Gdi.h"
#include "support/ApplicationFixture.h"
#include "controls/SkinCtrls.h"

namespace kx::test {

// The pixel of the coded picture at (x, y).
inline COLORREF CodedPixel(Integer x, Integer y) { return RGB(8 * x + 3, 8 * y + 5, 77); }

inline std::unique_ptr<TBitmap> CodedPicture(Integer w, Integer h) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(w, h);
    for (Integer y = 0; y < h; ++y) {
        auto* row = static_cast<uint32_t*>(b->ScanLine(y));
        for (Integer x = 0; x < w; ++x) {
            COLORREF c = CodedPixel(x, y);
            row[x] = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        }
    }
    return b;
}

// A picture of w x h in one colour (24-bit as skins' pictures are, unless asked).
inline std::unique_ptr<TBitmap> SolidPicture(Integer w, Integer h, COLORREF c, TPixelFormat format = pf24bit) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(format);
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(c);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

// A mask whose pixels inside Inside (picture coordinates) are black.
inline std::unique_ptr<TBitmap> MaskPicture(Integer w, Integer h, TRect Inside) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(w, h);
    for (Integer y = 0; y < h; ++y) {
        auto* row = static_cast<uint32_t*>(b->ScanLine(y));
        for (Integer x = 0; x < w; ++x)
            row[x] = (x >= Inside.Left && x < Inside.Right && y >= Inside.Top && y < Inside.Bottom) ? 0u : 0xFFFFFFu;
    }
    return b;
}

// Where a pixel of a border-and-tiled-middle image comes from along one
// axis: Lead pixels at the start, Trail at the end, the middle tiled from
// its start with step Mid.
inline Integer SourceAlong(Integer pos, Integer size, Integer lead, Integer mid, Integer trail) {
    if (pos < lead) return pos;
    if (pos >= size - trail) return lead + mid + (pos - (size - trail));
    return lead + (pos - lead) % mid;
}

struct TNinePart {
    TRect SkinRect;
    TPoint LT, RT, LB, RB;
    TRect Cl;
};

inline TkxDataSkinCustomControl* AddRecord(TkxSkinData* sd, const String& name, const TNinePart& g,
                                           Integer picture = 0, Integer mask = -1) {
    auto r = std::make_unique<TkxDataSkinCustomControl>(name);
    r->PictureIndex = picture;
    r->MaskPictureIndex = mask;
    r->SkinRect = g.SkinRect;
    r->LTPoint = g.LT;
    r->RTPoint = g.RT;
    r->LBPoint = g.LB;
    r->RBPoint = g.RB;
    r->ClRect = g.Cl;
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

inline TkxSkinData* NewSkin(TComponent* owner) {
    auto* sd = new TkxSkinData(owner);
    sd->FActivePictures.push_back(CodedPicture(30, 30));
    sd->Empty = false;
    return sd;
}

class SkinFixture : public ApplicationFixture {
protected:
    TForm* NewForm(TRect bounds, TColor color = RGB(255, 255, 255)) {
        auto* form = new TForm(Application());
        form->SetBorderStyle(bsNone);
        form->SetBoundsRect(bounds);
        form->SetColor(color);
        form->Show();
        PumpUntilIdle();
        return form;
    }
};

// The skinned-control suites' stage: a form at kFormX, kFormY in
// kFormColor with a skin, its controls at kCtlX, kCtlY.
namespace stage {
constexpr Integer kFormX = 50, kFormY = 50;
constexpr Integer kCtlX = 10, kCtlY = 10;
constexpr TColor kFormColor = RGB(200, 40, 90);

// A nine-part skin rectangle inside the coded picture with 3-pixel left,
// 2-pixel top, 4-pixel right and 3-pixel bottom borders and a 7 x 7 middle,
// and a one-to-one one.
inline const TNinePart kNine{Rect(2, 1, 16, 13), Point(3, 2), Point(10, 2), Point(3, 9), Point(10, 9),
                             Rect(3, 2, 10, 9)};
inline const TNinePart kFixed{Rect(4, 3, 13, 10), Point(0, 0), Point(0, 0), Point(0, 0), Point(0, 0), Rect(1, 1, 8, 6)};

// The screen at x, y of the control.
inline COLORREF ScreenAt(const TSnapshot& s, Integer x, Integer y) {
    return s.ColorAt(kFormX + kCtlX + x, kFormY + kCtlY + y);
}
} // namespace stage

template <class C>
class StagedControlFixture : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(stage::kFormX, stage::kFormY, 200, 150), stage::kFormColor);
        Skin = NewSkin(Form);
    }
    // A control of class C on the form, skinned by the record Name.
    C* NewControl(const String& Name, Integer W, Integer H) {
        auto* c = new C(Form);
        c->SetBounds(stage::kCtlX, stage::kCtlY, W, H);
        c->SetSkinDataName(Name);
        c->SetParent(Form);
        c->SetSkinData(Skin);
        PumpUntilIdle();
        return c;
    }
};

} // namespace kx::test
