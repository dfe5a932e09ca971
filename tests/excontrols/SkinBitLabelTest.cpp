#include "controls/RangeTestSupport.h"

#include "excontrols/SkinExCtrls.h"

namespace kx::test {
namespace {

// The frame 40 x 20 at the picture's origin with 3-pixel margins left and
// right and 2 top and bottom; the symbol grid of 8 x 12 cells below it.
TkxDataSkinBitLabelControl* AddBitLabel(TkxSkinData* sd, Integer SymbolW = 8, TRect TextRect = Rect(0, 40, 80, 64)) {
    auto r = std::make_unique<TkxDataSkinBitLabelControl>("bitlabel");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 40, 20);
    r->LTPoint = Point(3, 2);
    r->RTPoint = Point(37, 2);
    r->LBPoint = Point(3, 18);
    r->RBPoint = Point(37, 18);
    r->ClRect = Rect(3, 2, 37, 18);
    r->SkinTextRect = TextRect;
    r->SymbolWidth = SymbolW;
    r->SymbolHeight = 12;
    r->Symbols->Add("0123456789");
    r->Symbols->Add("ABC-\xC3\x9C"); // U+00DC counts as one character
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class SkinBitLabel : public RangeFixture {
protected:
    void SetUp() override {
        RangeFixture::SetUp();
        Skin = new TkxSkinData(Form);
        Skin->FActivePictures.push_back(CodedPicture(200, 80));
        Skin->Empty = false;
        Rec = AddBitLabel(Skin);
    }
    TkxSkinBitLabel* NewLabel(const String& Caption, Integer FixLength = 0, Integer Y = 10) {
        auto* l = new TkxSkinBitLabel(Form);
        l->SetCaption(Caption);
        l->SetFixLength(FixLength);
        l->SetSkinData(Skin);
        return Place(l, 10, Y, 46, 20);
    }
    // The pixel of the cell at grid Column, Row, at X, Y inside it.
    COLORREF Cell(Integer Column, Integer Row, Integer X, Integer Y) const {
        return CodedPixel(Rec->SkinTextRect.Left + 8 * Column + X, Rec->SkinTextRect.Top + 12 * Row + Y);
    }
    TkxSkinData* Skin = nullptr;
    TkxDataSkinBitLabelControl* Rec = nullptr;
};

TEST_F(SkinBitLabel, StartsAsPublished) {
    auto* l = new TkxSkinBitLabel(Form);
    EXPECT_EQ(l->SkinDataName(), "bitlabel");
    EXPECT_EQ(l->Width(), 100);
    EXPECT_EQ(l->Height(), 20);
    EXPECT_FALSE(l->AutoSize());
    EXPECT_EQ(l->FixLength(), 0);
}

TEST_F(SkinBitLabel, EachCharacterIsCopiedFromItsCell) {
    auto* l = NewLabel("2A\xC3\x9C", 5);
    EXPECT_EQ(l->Width(), 3 + 3 + 5 * 8);
    PumpUntilIdle();
    for (Integer y : {0, 5, 11})
        for (Integer x : {0, 4, 7}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(At(l, 3 + x, 2 + y), Cell(2, 0, x, y));
            EXPECT_EQ(At(l, 11 + x, 2 + y), Cell(0, 1, x, y));
            EXPECT_EQ(At(l, 19 + x, 2 + y), Cell(4, 1, x, y));
        }
}

TEST_F(SkinBitLabel, AMissingCharacterLeavesItsCellBlank) {
    auto* gap = NewLabel("2?2", 5);
    auto* one = NewLabel("2", 5, 40);
    PumpUntilIdle();
    for (Integer x : {0, 3, 7}) {
        EXPECT_EQ(At(gap, 11 + x, 6), At(one, 11 + x, 6));
        EXPECT_EQ(At(gap, 19 + x, 6), Cell(2, 0, x, 4));
    }
}

TEST_F(SkinBitLabel, WidthFollowsTheCaptionByTheRules) {
    auto* l = NewLabel("12");
    EXPECT_EQ(l->Width(), 46);
    // A longer caption widens the label when its size is next calculated,
    // even with AutoSize off; a caption change alone does not.
    l->SetCaption("12345678");
    EXPECT_EQ(l->Width(), 46);
    l->SetBounds(10, 10, 46, 20);
    l->SetBounds(10, 10, 47, 20);
    EXPECT_EQ(l->Width(), 3 + 64 + 3);
    // With AutoSize the label follows each caption change, narrower too.
    l->SetAutoSizeX(true);
    l->SetCaption("12");
    EXPECT_EQ(l->Width(), 3 + 16 + 3);
    l->SetCaption("123");
    EXPECT_EQ(l->Width(), 3 + 24 + 3);
    // An aligned label keeps its size.
    l->SetAlign(alTop);
    const Integer w = l->Width();
    l->SetCaption("1");
    EXPECT_EQ(l->Width(), w);
}

TEST_F(SkinBitLabel, FixLengthSetsTheWidthAndZeroKeepsIt) {
    auto* l = NewLabel("1");
    l->SetAutoSizeX(true);
    l->SetFixLength(4);
    EXPECT_FALSE(l->AutoSize());
    EXPECT_EQ(l->Width(), 3 + 32 + 3);
    l->SetCaption("123456789");
    l->SetBounds(10, 10, 90, 20);
    EXPECT_EQ(l->Width(), 38);
    l->SetFixLength(0);
    EXPECT_EQ(l->Width(), 38);
    EXPECT_FALSE(l->AutoSize());
}

TEST_F(SkinBitLabel, CellsEndAtTheClientEdge) {
    auto* longer = NewLabel("12345", 2);
    auto* empty = NewLabel("", 2, 40);
    EXPECT_EQ(longer->Width(), 22);
    PumpUntilIdle();
    EXPECT_EQ(At(longer, 11 + 7, 5), Cell(2, 0, 7, 3));
    // The right margin is the frame's, as on an empty label.
    for (Integer x = 19; x < 22; ++x) EXPECT_EQ(At(longer, x, 5), At(empty, x, 5));
}

TEST_F(SkinBitLabel, CellsOutsideThePictureCopyOnlyWhatItHas) {
    Rec->SkinTextRect = Rect(196, 74, 276, 98);
    auto* l = NewLabel("0", 3);
    PumpUntilIdle();
    // Column 0 row 0 starts at (196, 74): 4 x 6 pixels lie in the picture.
    EXPECT_EQ(At(l, 3, 2), CodedPixel(196, 74));
    EXPECT_EQ(At(l, 6, 7), CodedPixel(199, 79));
}

TEST_F(SkinBitLabel, ReSkinnedItTakesTheOtherSkinsCells) {
    auto* l = NewLabel("12", 3);
    EXPECT_EQ(l->Width(), 30);
    auto* other = new TkxSkinData(Form);
    other->FActivePictures.push_back(CodedPicture(200, 80));
    other->Empty = false;
    AddBitLabel(other, 10, Rect(0, 30, 100, 54));
    l->SetSkinData(other);
    EXPECT_EQ(l->Width(), 36);
    PumpUntilIdle();
    EXPECT_EQ(At(l, 13, 4), CodedPixel(20, 32));
    l->SetSkinData(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(At(l, 0, 0), Rgb(clBtnFace));
}

// The skin gone, the label has the size it was asked for, as one never
// skinned has it, whatever width the skin's cells gave it.
TEST_F(SkinBitLabel, WithoutTheSkinItTakesBackTheSizeItWasAskedFor) {
    const struct {
        const char* Caption;
        Integer FixLength;
        bool AutoSize;
        Integer Skinned;
    } cases[] = {
        {"12", 6, false, 3 + 48 + 3},      // six cells
        {"12", 0, true, 3 + 16 + 3},       // narrower, to its two cells
        {"12345678", 0, false, 3 + 64 + 3}, // wider, to its eight cells
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.Caption << " " << k.FixLength << " " << k.AutoSize);
        auto* l = new TkxSkinBitLabel(Form);
        l->SetCaption(k.Caption);
        l->SetFixLength(k.FixLength);
        l->SetAutoSizeX(k.AutoSize);
        Place(l, 10, 10, 46, 20);
        l->SetSkinData(Skin);
        EXPECT_EQ(l->Width(), k.Skinned);
        // What a form's skinner does for each of its controls on a skin change.
        Skin->ClearSkin();
        l->ChangeSkinData();
        EXPECT_EQ(l->Width(), 46);
        EXPECT_EQ(l->Height(), 20);
        PumpUntilIdle();
        EXPECT_EQ(At(l, 45, 19), Rgb(clBtnFace));
        EXPECT_EQ(At(l, 46, 19), RGB(255, 255, 255));
        delete l;
        Skin->FActivePictures.push_back(CodedPicture(200, 80));
        Skin->Empty = false;
        Rec = AddBitLabel(Skin);
    }
}

} // namespace
} // namespace kx::test
