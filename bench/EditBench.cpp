// The memo's two hot paths. Typing one character (and taking it back with
// Backspace, so the text keeps its size) in the middle of a memo of 100,000
// lines, painted, against the same keystroke in a memo of 100 lines: the
// ratio is what a long text costs beyond a short one. Beside it the same
// insertion into a std::u16string of the long text's size, the buffer move
// no single-buffer editor avoids. And loading 5 MB of text into a memo
// against splitting the same bytes into lines.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Encoding.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestDesktop.h"

namespace {

using namespace kx;

String Lines(int count) {
    String s;
    s.reserve(static_cast<size_t>(count) * 30);
    for (int i = 0; i < count; ++i) s += "line " + std::to_string(i) + " of the memo's text\r\n";
    return s;
}

struct TMemoForm {
    test::TTestDesktop Desktop;
    TForm* Form;
    TMemo* Memo;
    explicit TMemoForm(const String& text) {
        Form = new TForm(Application());
        Form->SetBorderStyle(bsNone);
        Form->SetBoundsRect(Bounds(0, 0, 640, 480));
        Memo = new TMemo(Form);
        Memo->SetParent(Form);
        Memo->SetBoundsRect(Bounds(0, 0, 640, 480));
        Memo->SetScrollBars(ssVertical);
        Form->Show();
        test::PumpUntilIdle();
        Memo->SetText(text);
        Memo->SetFocus();
        test::PumpUntilIdle();
    }
    ~TMemoForm() { delete Form; }
};

void Keystroke(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    TMemoForm f(Lines(lines));
    HWND h = f.Memo->Handle();
    const LRESULT mid = SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(lines / 2), 0) + 3;
    SendMessage(h, EM_SETSEL, static_cast<WPARAM>(mid), mid);
    for (auto _ : state) {
        SendMessage(h, WM_CHAR, 'x', 1);
        UpdateWindow(h);
        SendMessage(h, WM_CHAR, 8, 1);
        UpdateWindow(h);
    }
}
BENCHMARK(Keystroke)->Name("MemoKeystroke/Baseline_memo_100_lines")->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(Keystroke)->Name("MemoKeystroke/memo_100000_lines")->Arg(100000)->Unit(benchmark::kMicrosecond);

void BufferInsert(benchmark::State& state) {
    std::u16string text = UTF8ToUTF16(Lines(100000));
    const size_t mid = text.size() / 2;
    for (auto _ : state) {
        text.insert(mid, 1, u'x');
        benchmark::ClobberMemory();
        text.erase(mid, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BufferInsert)->Name("MemoBuffer/Baseline_u16string_100000_lines")->Unit(benchmark::kMicrosecond);
BENCHMARK(Keystroke)->Name("MemoBuffer/memo_100000_lines")->Arg(100000)->Unit(benchmark::kMicrosecond);

String FiveMegabytes() {
    String s;
    int i = 0;
    while (s.size() < 5u << 20) s += "a line of some length, number " + std::to_string(i++) + "\r\n";
    return s;
}

void SplitBaseline(benchmark::State& state) {
    const String text = FiveMegabytes();
    for (auto _ : state) {
        std::vector<std::string_view> lines;
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                lines.emplace_back(text.data() + start, i - start);
                start = i + 1;
            }
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(SplitBaseline)->Name("MemoLoad/Baseline_split_5MB_into_lines")->Unit(benchmark::kMillisecond);

void Load(benchmark::State& state) {
    const String text = FiveMegabytes();
    TMemoForm f("");
    HWND h = f.Memo->Handle();
    for (auto _ : state) {
        SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        state.PauseTiming();
        SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        state.ResumeTiming();
    }
}
BENCHMARK(Load)->Name("MemoLoad/memo_settext_5MB")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
