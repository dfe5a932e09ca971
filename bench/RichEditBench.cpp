// Loading a 1 MB RTF file into a rich edit against reading the same bytes
// through its plain-text path: the cost of the formatting beyond the text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/controls/ComCtrlsRichEdit.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestDesktop.h"

namespace {

using namespace kx;

// Whole lines are appended until the size reaches 1 << 20 (1048576) bytes, so the result
// overshoots by less than one line plus the final brace, which closes the group opened by {\rtf1.
std::string OneMegabyteOfRtf() {
    std::string s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}{\\f1 Courier New;}}"
                    "{\\colortbl;\\red255\\green0\\blue0;}\r\n";
    int i = 0;
    while (s.size() < 1u << 20)
        s += "\\pard\\qc line " + std::to_string(i++) + " with {\\b bold}, {\\i\\cf1 red italic} and {\\f1\\fs20 mono} text\\par\r\n";
    return s + "}";
}

struct TRichForm {
    test::TTestDesktop Desktop;
    TForm* Form;
    TRichEdit* Rich;
    TRichForm() {
        Form = new TForm(Application());
        Form->SetBoundsRect(Bounds(0, 0, 640, 480));
        Rich = new TRichEdit(Form);
        Rich->SetParent(Form);
        Rich->SetBoundsRect(Bounds(0, 0, 640, 480));
        Form->Show();
        test::PumpUntilIdle();
    }
    ~TRichForm() { delete Form; }
};

// With plain set, the same RTF source is loaded as literal text, so both runs read identical
// bytes.
void Load(benchmark::State& state, bool plain) {
    const std::string rtf = OneMegabyteOfRtf();
    TRichForm f;
    f.Rich->SetPlainText(plain);
    for (auto _ : state) {
        // A new stream each time, so every load reads from the start; making it is timed in both
        // runs.
        TStringStream s(rtf);
        f.Rich->Lines()->LoadFromStream(s);
        // Clearing the edit is kept out of the time, and each load then starts from empty text.
        state.PauseTiming();
        f.Rich->SetText("");
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(Load, plain, true)->Name("RichEditLoad/Baseline_plain_text_1MB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, rtf, false)->Name("RichEditLoad/rtf_1MB")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
