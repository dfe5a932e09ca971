#include <memory>

#include "FuzzCommon.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/Forms.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestDesktop.h"

using namespace kx;

// Form files holding the library's components: skin data, stored skins and
// skin lists with their binary skins, controls with picture data (a panel's
// glyph, the slider's own images). Every class the library registers can be
// named; the targets are linked with all of it. The first byte picks the
// form: binary (even) or text (odd). What was read is written back, shown
// when it is a form, and freed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool text = data[0] & 1;
    test::TTestDesktop desktop;
    Application();
    test::SetPumpStep([] { return Application()->PumpStep(); });
    fuzz::Refusable([&] {
        fuzz::TInputStream in(data + 1, size - 1);
        TMemoryStream binary;
        TStream* source = &in;
        if (text) {
            ObjectTextToBinary(in, binary);
            binary.SetPosition(0);
            source = &binary;
        }
        std::unique_ptr<TComponent> root(ReadComponent(*source, nullptr));
        if (!root) return;
        TMemoryStream again;
        WriteComponent(again, root.get());
        if (auto* form = dynamic_cast<TCustomForm*>(root.get())) {
            form->Show();
            test::PumpUntilIdle();
        }
    });
    ResetApplication();
    test::SetPumpStep(nullptr);
    return 0;
}
