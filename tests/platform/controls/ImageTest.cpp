#include "ControlsTestSupport.h"

#include <cstdio>

#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/PngImage.h"

namespace kx::test {
namespace {

class Image : public ControlsFixture {
protected:
    TForm* Form = nullptr;
    TImage* Img = nullptr;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm({0, 0, 300, 200}, clWhite);
        Img = new TImage(Form);
        Img->SetBounds(20, 30, 60, 40);
        Img->SetParent(Form);
        PumpUntilIdle();
    }
    // A W x H bitmap of one colour.
    static void Fill(TPicture* p, Integer w, Integer h, TColor c) {
        TBitmap b;
        b.SetSize(w, h);
        b.Canvas()->Brush()->SetColor(c);
        b.Canvas()->FillRect(TRect(0, 0, w, h));
        p->SetBitmap(&b);
    }
    // Counts the screen pixels of colour c inside the image's bounds and
    // checks that the coloured pixels form exactly rectangle r (client
    // coordinates of the image).
    void ExpectPainted(TColor c, TRect r) {
        PumpUntilIdle();
        TSnapshot s = SnapshotScreen();
        for (Integer y = 0; y < Img->Height(); ++y)
            for (Integer x = 0; x < Img->Width(); ++x) {
                const bool inside = r.Contains(Point(x, y));
                const COLORREF at = s.ColorAt(Img->Left() + x, Img->Top() + y);
                if (inside != (at == COLORREF(c))) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << at;
                    return;
                }
            }
    }
};

TEST_F(Image, DrawsAtItsSizeStretchedCentredOrProportional) {
    Fill(Img->Picture(), 20, 10, clRed);
    ExpectPainted(clRed, {0, 0, 20, 10});
    Img->SetCenter(true);
    ExpectPainted(clRed, {20, 15, 40, 25});
    Img->SetCenter(false);
    Img->SetStretch(true);
    ExpectPainted(clRed, {0, 0, 60, 40});
    // Proportional: 2:1 in 60 x 40 is 60 x 30, centred 5 down.
    Img->SetProportional(true);
    Img->SetCenter(true);
    ExpectPainted(clRed, {0, 5, 60, 35});
    EXPECT_EQ(Img->DestRect(), TRect(0, 5, 60, 35));
    // Proportional alone shrinks a picture too big, never enlarges one.
    Img->SetStretch(false);
    ExpectPainted(clRed, {20, 15, 40, 25});
    Fill(Img->Picture(), 120, 20, clBlue);
    EXPECT_EQ(Img->DestRect(), TRect(0, 15, 60, 25));
}

TEST_F(Image, AutoSizeAndRepaintWhenTheBitmapChanges) {
    Img->SetAutoSize(true);
    Fill(Img->Picture(), 33, 17, clRed);
    EXPECT_EQ(Img->Width(), 33);
    EXPECT_EQ(Img->Height(), 17);
    ExpectPainted(clRed, {0, 0, 33, 17});
    // Drawing on the picture's canvas shows at once.
    Img->Canvas()->Brush()->SetColor(clBlue);
    Img->Canvas()->FillRect(TRect(0, 0, 33, 17));
    ExpectPainted(clBlue, {0, 0, 33, 17});
    // An empty picture keeps the size.
    Img->Picture()->SetGraphic(nullptr);
    EXPECT_EQ(Img->Width(), 33);
    ExpectPainted(clRed, {0, 0, 0, 0});
}

TEST_F(Image, TransparentBitmapShowsTheParentThrough) {
    TBitmap b;
    b.SetSize(10, 10);
    b.Canvas()->Brush()->SetColor(clLime);
    b.Canvas()->FillRect(TRect(0, 0, 10, 10));
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(TRect(2, 2, 8, 8));
    Img->Picture()->SetBitmap(&b);
    Img->SetTransparent(true);
    // The bottom-left pixel's colour is the transparent one.
    ExpectPainted(clRed, {2, 2, 8, 8});
    EXPECT_EQ(SnapshotScreen().ColorAt(Img->Left() + 0, Img->Top() + 9), COLORREF(clWhite));
    EXPECT_FALSE(Img->ControlStyle().Contains(csOpaque));
    Img->SetTransparent(false);
    Img->SetStretch(true);
    EXPECT_TRUE(Img->ControlStyle().Contains(csOpaque));
}

TEST_F(Image, PngFromFileAndMouseEvents) {
    TPngImage png(PNG_COLOR_RGB, 8, 4, 3);
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 4; ++x) png.SetPixels(x, y, clBlue);
    const std::string file = ::testing::TempDir() + "kx_image_test.png";
    png.SaveToFile(file);
    Img->Picture()->LoadFromFile(file);
    std::remove(file.c_str());
    EXPECT_EQ(Img->Picture()->Width(), 4);
    ExpectPainted(clBlue, {0, 0, 4, 3});

    std::vector<std::string> log;
    Img->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer x, Integer y) {
        log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    Img->OnClick = [&](TObject*) { log.push_back("click"); };
    Click(Img->Left() + 5, Img->Top() + 6);
    EXPECT_EQ(log, (std::vector<std::string>{"down 5,6", "click"}));
    // A graphic that is no bitmap has no canvas to draw on.
    EXPECT_THROW(Img->Canvas(), EInvalidOperation);
}

} // namespace
} // namespace kx::test
