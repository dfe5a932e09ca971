#include "tools/demo/GalleryFrameObjects.h"

#include "forms/Norvane.h"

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
    Skinner->OnChangeSkinData = [Skinner](TObject*) { SetFrameObjectValues(Skinner); };
    SetFrameObjectValues(Skinner);
}

} // namespace kx::demo
