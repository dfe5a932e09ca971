#include "FuzzCommon.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/RichEditRtf.h"

using namespace kx;

// Whatever the reader accepts, the writer writes so that it reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        const TRichCharFormat def;
        const TRichDocument doc = RtfRead(std::string(reinterpret_cast<const char*>(data), size), def);
        const TRichDocument back = RtfRead(RtfWrite(doc, def), def);
        if (!(back.Text == doc.Text && back.Runs == doc.Runs && back.Paras == doc.Paras)) __builtin_trap();
    });
    return 0;
}
