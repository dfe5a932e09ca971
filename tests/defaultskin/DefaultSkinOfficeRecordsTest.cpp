// The default skins' records that the office list box reads: its own list
// record with the active, focus and text rectangles its selected item is
// cut from, the check-list record's two check images, the menu header the
// group captions are drawn from and the edit record's disabled colour;
// then a list painted in each skin, its selected item's corners against
// the record's picture.
#include <gtest/gtest.h>

#include <initializer_list>

#include "DefaultSkinTestSupport.h"
#include "controls/RangeTestSupport.h"
#include "excontrols/SkinExCtrls.h"
#include "skindata/DefaultSkin.h"

namespace kx::test {
namespace {

class DefaultSkinOfficeRecords : public RangeFixture {
protected:
    template <class R>
    static R* Record(TkxSkinData* SD, const char* Name) {
        const Integer i = SD->GetControlIndex(Name);
        return i < 0 ? nullptr : dynamic_cast<R*>(SD->CtrlList[size_t(i)].get());
    }
};

TEST_F(DefaultSkinOfficeRecords, BothSkinsHoldWhatTheOfficeListReadsInsideItsPictures) {
    for (auto load : {&LoadDefaultSkin, &LoadDarkSkin}) {
        auto* sd = new TkxSkinData(Form);
        load(sd);
        auto* list = Record<TkxDataSkinListBox>(sd, "listbox");
        ASSERT_NE(list, nullptr);
        TBitmap* p = PictureAt(*sd, list->PictureIndex);
        ASSERT_NE(p, nullptr);
        for (const TRect& r : {list->ActiveItemRect, list->FocusItemRect})
            EXPECT_TRUE(RectInside(r, p->Width(), p->Height()));
        // The text rectangle is the inner part of the item pictures.
        EXPECT_TRUE(RectInside(list->ItemTextRect, list->ActiveItemRect.Width(), list->ActiveItemRect.Height()));
        EXPECT_NE(list->ActiveFontColor, list->FontColor);
        auto* check = Record<TkxDataSkinCheckListBox>(sd, "checklistbox");
        ASSERT_NE(check, nullptr);
        TBitmap* cp = PictureAt(*sd, check->PictureIndex);
        ASSERT_NE(cp, nullptr);
        for (const TRect& r : {check->CheckImageRect, check->UnCheckImageRect})
            EXPECT_TRUE(RectInside(r, cp->Width(), cp->Height()));
        auto* header = Record<TkxDataSkinLabelControl>(sd, "menuheader");
        ASSERT_NE(header, nullptr);
        TBitmap* hp = PictureAt(*sd, header->PictureIndex);
        ASSERT_NE(hp, nullptr);
        EXPECT_TRUE(RectInside(header->SkinRect, hp->Width(), hp->Height()));
        auto* edit = Record<TkxDataSkinEditControl>(sd, "edit");
        ASSERT_NE(edit, nullptr);
        EXPECT_NE(edit->DisabledFontColor, list->FontColor);
        delete sd;
    }
}

TEST_F(DefaultSkinOfficeRecords, TheSelectedItemIsCutFromTheActivePictureInEachSkin) {
    for (auto load : {&LoadDefaultSkin, &LoadDarkSkin}) {
        auto* sd = new TkxSkinData(Form);
        load(sd);
        auto* list = new TkxSkinOfficeListBox(Form);
        list->SetParent(Form);
        list->SetBounds(10, 10, 150, 120);
        list->SetSkinData(sd);
        for (const char* s : {"one", "two", "three"}) list->Items()->Add()->SetCaption(s);
        list->SetItemIndex(1);
        PumpUntilIdle();
        auto* rec = Record<TkxDataSkinListBox>(sd, "listbox");
        TBitmap& pic = *PictureAt(*sd, rec->PictureIndex);
        const TRect r = list->Item(1)->ItemRect;
        const TRect& a = rec->ActiveItemRect;
        // The corners of the stretched picture are its own corner pixels.
        EXPECT_EQ(At(list, r.Left, r.Top), PixelOf(pic, a.Left, a.Top));
        EXPECT_EQ(At(list, r.Right - 1, r.Bottom - 1), PixelOf(pic, a.Right - 1, a.Bottom - 1));
        delete list;
        delete sd;
    }
}

// Text is drawn over the item's picture, never over a box of its own: in
// each skin, the rows of a header, a selected and a plain item that the
// captions change are only the rows their ink reaches, and each pixel there
// that no glyph covers is the pixel of the same item without a caption.
TEST_F(DefaultSkinOfficeRecords, CaptionsLeaveThePicturesBehindTheirTextUntouched) {
    for (auto load : {&LoadDefaultSkin, &LoadDarkSkin}) {
        auto* sd = new TkxSkinData(Form);
        load(sd);
        auto* list = new TkxSkinOfficeListBox(Form);
        list->SetParent(Form);
        list->SetBounds(10, 10, 150, 120);
        list->SetSkinData(sd);
        for (bool header : {true, false, false}) list->Items()->Add()->SetHeader(header);
        list->SetItemIndex(1);
        PumpUntilIdle();
        const TSnapshot bare = SnapshotWindow(list->Handle());
        // Letters without ascenders or descenders leave the top and bottom
        // rows of their text cell empty.
        for (Integer i = 0; i < 3; ++i) list->Item(i)->SetCaption("ooo");
        PumpUntilIdle();
        const TSnapshot text = SnapshotWindow(list->Handle());
        auto* rec = Record<TkxDataSkinListBox>(sd, "listbox");
        TBitmap probe;
        probe.SetSize(4, 4);
        probe.Canvas()->Font()->SetName(rec->FontName);
        probe.Canvas()->Font()->SetHeight(rec->FontHeight);
        const Integer cell = probe.Canvas()->TextHeight("ooo");
        for (Integer i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TRect r = list->Item(i)->ItemRect;
            Integer rows = 0;
            for (Integer y = r.Top; y < r.Bottom; ++y) {
                bool changed = false;
                for (Integer x = r.Left; x < r.Right; ++x) changed = changed || bare.ColorAt(x, y) != text.ColorAt(x, y);
                rows += changed ? 1 : 0;
            }
            EXPECT_GT(rows, 0) << "the caption is drawn";
            EXPECT_LT(rows, cell - 2) << "only the ink's rows change, not the whole text cell";
        }
        delete list;
        delete sd;
    }
}

// What the office combo box, the horizontal list, the grid view and the
// link bar read beside the list records: the combo record with its button
// and item rectangles inside its picture and a list name, the button
// records its separate button and its tool-button style stretch, the
// scroll bars their lists create, and the label record the link bar takes
// its colours from; then each control painted in each skin takes them.
TEST_F(DefaultSkinOfficeRecords, BothSkinsHoldWhatTheOfficeComboAndViewsRead) {
    for (auto load : {&LoadDefaultSkin, &LoadDarkSkin}) {
        auto* sd = new TkxSkinData(Form);
        load(sd);
        auto* combo = Record<TkxDataSkinComboBox>(sd, "combobox");
        ASSERT_NE(combo, nullptr);
        TBitmap* p = PictureAt(*sd, combo->PictureIndex);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(RectInside(combo->SkinRect, p->Width(), p->Height()));
        EXPECT_GT(RectWidth(combo->ButtonRect), 0);
        EXPECT_GT(RectWidth(combo->ClRect), 0);
        EXPECT_TRUE(RectInside(combo->ButtonRect, RectWidth(combo->SkinRect), RectHeight(combo->SkinRect)));
        EXPECT_EQ(combo->ListBoxName, "listbox");
        for (const char* name : {"resizebutton", "resizetoolbutton"}) {
            auto* b = Record<TkxDataSkinButtonControl>(sd, name);
            ASSERT_NE(b, nullptr) << name;
            TBitmap* bp = PictureAt(*sd, b->PictureIndex);
            ASSERT_NE(bp, nullptr) << name;
            EXPECT_TRUE(RectInside(b->SkinRect, bp->Width(), bp->Height())) << name;
        }
        for (const char* name : {"hscrollbar", "vscrollbar"}) EXPECT_GE(sd->GetControlIndex(name), 0) << name;
        auto* label = Record<TkxDataSkinStdLabelControl>(sd, "stdlabel");
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->ActiveFontColor, label->FontColor) << "a hot link stands out";

        auto* c = new TkxSkinOfficeComboBox(Form);
        auto* row = new TkxSkinHorzListBox(Form);
        auto* grid = new TkxSkinGridView(Form);
        auto* bar = new TkxSkinLinkBar(Form);
        Integer x = 10;
        for (TkxSkinCustomControl* k : std::initializer_list<TkxSkinCustomControl*>{c, row, grid, bar}) {
            k->SetParent(Form);
            k->SetBounds(x, 10, 90, 90);
            k->SetSkinData(sd);
            x += 95;
        }
        c->Items()->Add()->SetCaption("one");
        bar->Items()->Add()->SetCaption("one");
        PumpUntilIdle();
        EXPECT_EQ(c->SkinIndex(), sd->GetControlIndex("combobox"));
        EXPECT_EQ(c->ListBox()->SkinDataName(), "listbox");
        for (TkxSkinCustomControl* k : std::initializer_list<TkxSkinCustomControl*>{row, grid, bar})
            EXPECT_EQ(k->SkinIndex(), sd->GetControlIndex("listbox"));
        EXPECT_EQ(bar->FSkinFontColor, label->FontColor);
        EXPECT_EQ(bar->FSkinActiveFontColor, label->ActiveFontColor);
        delete c;
        delete row;
        delete grid;
        delete bar;
        delete sd;
    }
}

} // namespace
} // namespace kx::test
