// A form with two skinned buttons, shown in a window on the X display: one
// opens a skinned message box, the other closes the form. With an argument
// it takes that skin (an INI skin file, or a compressed .skn) instead of the
// one built into the library.
#include <cstdio>
#include <memory>
#include <string>

#include "controls/SkinCtrls.h"
#include "dialogs/kxMessages.h"
#include "forms/Norvane.h"
#include "platform/controls/Forms.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"

int main(int argc, char** argv) {
    try {
        auto form = std::make_unique<kx::TForm>(nullptr);
        form->SetBounds(100, 100, 320, 200);
        form->SetCaption("Hello");

        auto* skin = new kx::TkxSkinData(form.get()); // the form owns and frees it
        const std::string path = argc > 1 ? argv[1] : "";
        if (path.empty())
            kx::LoadDefaultSkin(skin);            // the library's own skin
        else if (path.ends_with(".skn"))
            skin->LoadFromCompressedFile(path);   // raises, naming the file and why, when it cannot
        else
            skin->LoadFromFile(path);             // the INI file, its pictures beside it
        if (skin->Empty) throw kx::Exception(path + ": not a skin");

        // The form skinner paints the frame from the skin and passes every
        // later skin change on to the form's skinned controls: from here on
        // the application only loads a skin.
        auto* skinner = new kx::TkxNorvane(form.get());
        skinner->SetSkinData(skin);

        // The message box builds its form in the skin on each call, runs it
        // modally and answers the button that closed it.
        auto* message = new kx::TkxSkinMessage(form.get());
        message->SetSkinData(skin);               // its frame
        message->SetCtrlSkinData(skin);           // its text and buttons
        auto* about = new kx::TkxSkinButton(form.get());
        about->SetParent(form.get());
        about->SetBounds(50, 80, 100, 28);
        about->SetCaption("About");
        about->SetSkinDataName("button");
        about->SetSkinData(skin);
        about->OnClick = [message](kx::TObject*) {
            message->MessageDlg("A skinned form with a skinned message box.", kx::mtInformation, {kx::mbOK}, 0);
        };

        auto* ok = new kx::TkxSkinButton(form.get());
        ok->SetParent(form.get());
        ok->SetBounds(170, 80, 100, 28);
        ok->SetCaption("OK");
        ok->SetSkinDataName("button");            // the record the button paints from
        ok->SetSkinData(skin);                    // takes its look from the skin now
        ok->OnClick = [&form](kx::TObject*) { form->Close(); };

        kx::Application()->SetMainForm(form.get());
        form->Show();
        kx::Application()->Run();                 // in an X11 window on $DISPLAY
    } catch (kx::Exception& e) {
        std::fprintf(stderr, "hello: %s\n", e.Message().c_str());
        return 1;
    }
}
