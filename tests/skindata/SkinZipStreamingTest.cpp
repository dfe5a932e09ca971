// The zip components on a form: registered for form files, they come back
// from one by name with nothing else stored.
#include <gtest/gtest.h>

#include "platform/classes/Filer.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "skindata/kxSkinUnZip.h"
#include "skindata/kxSkinZip.h"

namespace kx::test {
namespace {

class SkinZipStreaming : public TAppFixture {
protected:
    void TearDown() override {
        ResetApplication();
        TAppFixture::TearDown();
    }
};

TEST_F(SkinZipStreaming, BothComponentsSurviveBinaryAndTextFormsAndStoreOnlyTheirPlace) {
    // Reading a form creates its components from their class names, so both classes must be found
    // by name and be creatable.
    for (const char* name : {"TkxSkinZip", "TkxSkinUnZip"}) {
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
            form->SetName("PackForm");
            auto* zip = new TkxSkinZip(form);
            zip->SetName("Packer");
            zip->SetTag(7);
            auto* unzip = new TkxSkinUnZip(form);
            unzip->SetName("Unpacker");
            // Both copies are taken before the form is deleted, so what is read back can come only
            // from the stored data. The form owns the two components, which go with it.
            text = ComponentToText(form);
            WriteComponent(binary, form);
            delete form;
        }
        SCOPED_TRACE(text);
        EXPECT_NE(text.find("object Packer: TkxSkinZip\r\n    Tag = 7\r\n"), String::npos);
        // The closing "end" follows the object line directly, which shows that no property was
        // stored for a component left at its defaults.
        EXPECT_NE(text.find("object Unpacker: TkxSkinUnZip\r\n  end"), String::npos);

        auto* back = new TForm(Application());
        if (asText) {
            TextToComponent(text, back);
        } else {
            // Writing left the position behind the data, so reading has to start from 0 again.
            binary.SetPosition(0);
            ReadComponent(binary, back);
        }
        // A component that is not found gives null, and the cast keeps it null, so one check
        // covers a missing component and a wrong class.
        auto* zip = dynamic_cast<TkxSkinZip*>(back->FindComponent("Packer"));
        ASSERT_NE(zip, nullptr);
        EXPECT_EQ(zip->Tag(), 7);
        EXPECT_NE(dynamic_cast<TkxSkinUnZip*>(back->FindComponent("Unpacker")), nullptr);
        delete back;
    }
}

} // namespace
} // namespace kx::test
