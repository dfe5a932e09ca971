/*
 * Gives a skinned frame's named objects their sample values and builds a small floating form to
 * carry such a frame. The gallery form owns the floating form, which in turn owns its skinner; the
 * callback given to AddPopup places and shows it.
 */
#include "tools/demo/GalleryFrameObjects.h"

#include <algorithm>

#include "forms/Norvane.h"
#include "tools/demo/Gallery.h"

namespace kx::demo {

void SetFrameObjectValues(TkxNorvane* Skinner) {
    if (!Skinner) return;
    Skinner->LabelSetText("status", "Ready");
    Skinner->SwitchSetState("power", swsOn);
    Skinner->TrackBarSetValue("volume", 60);
    Skinner->GaugeSetValue("progress", 70);
    Skinner->FrameGaugeSetValue("level", 60);
    Skinner->FrameRegulatorSetValue("dial", 30);
    Skinner->BitLabelSetText("clock", "12:34");
    Skinner->AnimateStart("spinner");
}

void ShowFrameObjectValues(TkxNorvane* Skinner) {
    if (!Skinner) return;
    // This assignment replaces a handler set earlier on the same skinner. The lambda lives in the
    // skinner it points to, so the pointer does not outlast it.
    Skinner->OnChangeSkinData = [Skinner](TObject*) { SetFrameObjectValues(Skinner); };
    SetFrameObjectValues(Skinner);
}

} // namespace kx::demo

namespace kx::demo {

void BuildSkinnedFormSection(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    auto* f = new TForm(Form);
    f->SetName("LayeredBorderForm");
    f->SetCaption("Layered border");
    f->SetFormStyle(fsStayOnTop);
    // Room in the panel for the glow around it.
    const TPoint at = Panel->ClientToParent({c.Left + 16, c.Top + 16});
    // The height is capped at 150: content 200 high gives min(168, 150) = 150, content 160 high
    // gives 128.
    f->SetBounds(at.X, at.Y, c.Width() - 32, std::min<Integer>(c.Height() - 32, 150));
    auto* skinner = new TkxNorvane(f);
    skinner->SetSkinData(Form->Skin());
    ShowFrameObjectValues(skinner);
    Form->AddPopup(f, [f](const TRect& r) {
        f->SetBoundsRect(r);
        f->Show();
    });
}

} // namespace kx::demo
