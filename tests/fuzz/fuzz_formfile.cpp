#include <memory>

#include "FuzzCommon.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TextForm.h"
#include "tests/platform/classes/TestClasses.h"

using namespace kx;

// The first byte picks the form: binary (even) or text (odd). A root read
// from the stream is freed again; so is whatever a failed read left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (test::RegisterTestClasses(), true);
    (void)registered;
    if (size == 0) return 0;
    const bool text = data[0] & 1;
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
        if (root) {
            TMemoryStream again;
            WriteComponent(again, root.get());
        }
    });
    test::Log().clear();
    return 0;
}
