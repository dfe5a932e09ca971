// The PNG image list, storage and view are registered for form files by
// their unit: a form holding them reads back without the program naming
// their classes first.
#include <gtest/gtest.h>

#include "graphics/kxpngimagelist.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"

namespace kx::test {
namespace {

class PngImageListRegistration : public TAppFixture {
protected:
    void TearDown() override {
        ResetApplication();
        TAppFixture::TearDown();
    }
};

// Looks the three classes up by name before any object of them exists, then sends a form through
// both file formats. The test makes no registration call of its own, so reading back can succeed
// only through what is already registered.
TEST_F(PngImageListRegistration, AFormWithTheListReadsBackWithoutRegisteringItsClasses) {
    for (const char* name : {"TkxPngImageList", "TkxPngImageStorage", "TkxPngImageView"}) {
        TClass c = GetClass(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->CanCreate()) << name;
    }
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text form" : "binary form");
        String text;
        TMemoryStream binary;
        {
            auto* form = new TForm(Application());
            form->SetName("IconsForm");
            auto* list = new TkxPngImageList(form);
            list->SetName("Icons");
            // The size is set before the item is added, because a size change deletes the items in
            // the list.
            list->SetPngWidth(24);
            list->SetPngHeight(20);
            list->PngImages()->Add();
            auto* store = new TkxPngImageStorage(form);
            store->SetName("Store");
            auto* view = new TkxPngImageView(form);
            view->SetName("View");
            view->SetParent(form);
            view->SetPngImageList(list);
            view->SetPngImageStorage(store);
            view->SetCenter(true);
            text = ComponentToText(form);
            WriteComponent(binary, form);
            // The original goes before reading starts, so the components found later can belong
            // only to the copy.
            delete form;
        }
        SCOPED_TRACE(text);
        // The view's declared defaults stay out.
        EXPECT_EQ(text.find("AutoSize"), String::npos);
        auto* back = new TForm(Application());
        if (asText) {
            TextToComponent(text, back);
        } else {
            // Writing leaves the stream at its end, so it has to be rewound before reading.
            binary.SetPosition(0);
            ReadComponent(binary, back);
        }
        // The cast gives null both for a missing component and for one of another class, so the
        // single ASSERT below covers both.
        auto* list = dynamic_cast<TkxPngImageList*>(back->FindComponent("Icons"));
        auto* store = dynamic_cast<TkxPngImageStorage*>(back->FindComponent("Store"));
        auto* view = dynamic_cast<TkxPngImageView*>(back->FindComponent("View"));
        ASSERT_TRUE(list && store && view);
        EXPECT_EQ(list->PngWidth(), 24);
        EXPECT_EQ(list->PngHeight(), 20);
        EXPECT_EQ(list->PngImages()->Count(), 1);
        // The view must point to the list in its own form, which shows that the reference was
        // resolved by name during reading.
        EXPECT_EQ(view->PngImageList(), list);
        EXPECT_EQ(view->PngImageStorage(), store);
        EXPECT_TRUE(view->Center());
        // The view has to drop its pointer when the list goes first; the form then frees what is
        // left.
        delete list;
        EXPECT_EQ(view->PngImageList(), nullptr);
        delete back;
    }
}

} // namespace
} // namespace kx::test
