// The gallery on a clean test desktop, driven through the application's own
// message handling; positions are found through the controls, colours are
// the built-in look's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/controls/Forms.h"
#include "platform/graphics/PngCodec.h"
#include "platform/rtl/Streams.h"
#include "support/ApplicationFixture.h"
#include "tools/demo/Gallery.h"
#include "tools/demo/GalleryControls.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinData.h"
#include "forms/Norvane.h"

namespace kx::test {

inline TSnapshot ReadPngFile(const std::filesystem::path& path) {
    TSnapshot s;
    TFileStream f(path.string(), fmOpenRead);
    TRawImage raw = ReadPng(f);
    s.Width = raw.Width;
    s.Height = raw.Height;
    s.Pixels = std::move(raw.Pixels);
    return s;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class GalleryFixture : public ApplicationFixture {
protected:

    // The gallery opened on the page of the sections a test is about (a
    // test class sets it), so that their staged states show as they do when
    // the gallery opens on that page.
    demo::TGalleryPage page_ = demo::gpButtons;
    demo::TGalleryForm* Open(Integer width = 1024, Integer height = 720, const String& skin = String()) {
        demo::TGalleryOptions options;
        options.Width = width;
        options.Height = height;
        options.SkinPath = skin;
        options.Page = page_;
        demo::TGalleryForm* form = demo::OpenGallery(options);
        PumpUntilIdle();
        return form;
    }

    // The gallery's page that the control (or the pop-up) of the gallery
    // stands on brought forward, as a user brings it with its tab.
    static void ShowItsPage(TControl* control) {
        demo::TGalleryForm* form = nullptr;
        for (TComponent* o = control->Owner(); o && !form; o = o->Owner()) form = dynamic_cast<demo::TGalleryForm*>(o);
        if (!form || form->PageOf(control) == form->ShownPage()) return;
        form->ShowPageOf(control);
        PumpUntilIdle();
    }
    // The control's rectangle on the screen, its page brought forward.
    static TRect ScreenRectOf(TControl* control) {
        ShowItsPage(control);
        TPoint p = control->ClientToScreen({0, 0});
        return Bounds(p.X, p.Y, control->Width(), control->Height());
    }
    TRect ScreenRectOf(demo::TGalleryForm* form, const char* name) {
        TControl* c = form->Find(name);
        EXPECT_NE(c, nullptr) << name;
        return c ? ScreenRectOf(c) : TRect{};
    }
    // What the skinned form paints under its sections: the middle of the
    // client part of the skin's form picture, or the form's own colour
    // without a skin.
    static COLORREF ClientBackground(demo::TGalleryForm* form) {
        const TkxSkinData* skin = form->Skin();
        if (!skin || skin->Empty || IsNullRect(skin->ClRect)) return COLORREF(ColorToRGB(form->Color()));
        const TRect& c = skin->ClRect;
        return skin->FPicture->Canvas()->Pixels((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2) & 0xFFFFFF;
    }
    static TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

    // Whether a window point lies on a frame object, which draws its own image.
    static bool onObject(demo::TGalleryForm* form, const TPoint& P) {
        if (!form->Skinner) return false;
        for (const auto& o : form->Skinner->ObjectList)
            if (o->Visible && PtInRect(o->ObjectRect, P)) return true;
        return false;
    }
    // The frame's pixels that are the skin picture's one to one: left of the
    // caption object and below the right-hand buttons, where the window's
    // region shows them and no frame object draws (the icon's place is the
    // system button's). Returns how many differ; Compared counts those
    // looked at.
    static int FrameCornerMismatches(demo::TGalleryForm* form, int& Compared) {
        const TkxSkinData& skin = *form->Skin();
        TBitmap& pic = *skin.FPicture;
        const TSnapshot s = SnapshotWindow(form->Handle());
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        const bool shaped = GetWindowRgn(form->Handle(), region) != 0;
        const Integer pw = pic.Width(), ph = pic.Height(), w = form->Width(), h = form->Height();
        const struct {
            TRect Source;
            Integer DX, DY;
        } pieces[] = {{Rect(0, 0, skin.IconRect.Right + 2, skin.LTPoint.Y), 0, 0},
                      {Rect(skin.RBPoint.X, skin.RBPoint.Y, pw, ph), w - pw, h - ph},
                      {Rect(0, skin.LBPoint.Y, skin.LBPoint.X, ph), 0, h - ph}};
        int wrong = 0;
        Compared = 0;
        for (const auto& p : pieces)
            for (Integer y = p.Source.Top; y < p.Source.Bottom; ++y)
                for (Integer x = p.Source.Left; x < p.Source.Right; ++x) {
                    const Integer wx = x + p.DX, wy = y + p.DY;
                    if (shaped && !PtInRegion(region, wx, wy)) continue;
                    if (PtInRect(skin.IconRect, Point(x, y)) || onObject(form, Point(wx, wy))) continue;
                    ++Compared;
                    if (s.ColorAt(wx, wy) != (pic.Canvas()->Pixels(x, y) & 0xFFFFFF) && ++wrong < 5)
                        ADD_FAILURE() << "window " << wx << "," << wy << " picture " << x << "," << y;
                }
        DeleteObject(region);
        return wrong;
    }
};

} // namespace kx::test
