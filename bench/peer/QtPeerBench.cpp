// The skinned button beside Qt Widgets painting the same picture: a
// QPushButton whose style sheet draws the skin's button picture as a
// border-image, with the record's corners and the same caption. Qt is each
// group's baseline, so every ratio printed is the library's time over Qt's.
//   PeerPaint...: one button painted into a fresh image, and in place (its
//     own window surface, Qt's backing store).
//   PeerReskin_N: a skin change on N buttons through to their repaint, per
//     button (Qt: a new style sheet on their parent, then the repaint).
//   PeerStartup: from nothing to the first frame of a window of 50 buttons,
//     the skin or the style sheet's picture read afresh each time.
// Qt runs on its offscreen platform: it paints in memory, as the library's
// headless window system does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QPushButton>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "controls/SkinCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestDesktop.h"
#include "platform/win/Desktop.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataRecordsAll.h"

namespace {

using namespace kx;

constexpr Integer kScreenW = 1920, kScreenH = 1080;
constexpr Integer kColumns = 25, kCellW = 76, kCellH = 27;

// The skin's push-button record, as Qt's style sheet states it: the normal
// state's part of the picture, written once to a PNG file, and the corners.
struct TPeerPicture {
    std::string Path;
    TRect Corners; // left, top, right and bottom border widths
};

const TPeerPicture& PeerPicture() {
    static const TPeerPicture picture = [] {
        TPeerPicture p;
        TkxSkinData skin(nullptr);
        LoadDefaultSkin(&skin);
        const Integer index = skin.GetControlIndex("button");
        auto* record = index >= 0 ? dynamic_cast<TkxDataSkinButtonControl*>(skin.CtrlList[size_t(index)].get()) : nullptr;
        TBitmap* source = record ? skin.ActivePicture(record->PictureIndex) : nullptr;
        if (!source) return p;
        const TRect r = record->SkinRect;
        QImage image(r.Width(), r.Height(), QImage::Format_RGB32);
        for (Integer y = 0; y < r.Height(); ++y)
            for (Integer x = 0; x < r.Width(); ++x) {
                const uint32_t c = uint32_t(source->Canvas()->Pixels(r.Left + x, r.Top + y)); // 0x00BBGGRR
                image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            }
        p.Path = (std::filesystem::temp_directory_path() / ("kx_peer_button_" + std::to_string(::getpid()) + ".png")).string();
        image.save(QString::fromStdString(p.Path));
        p.Corners = TRect(record->LTPoint.X, record->LTPoint.Y, r.Width() - record->RBPoint.X,
                          r.Height() - record->RBPoint.Y);
        return p;
    }();
    return picture;
}

// Two sheets that differ only in a comment: Qt re-polishes on any new sheet.
QString StyleSheet(bool Other = false) {
    const TPeerPicture& p = PeerPicture();
    const QString borders = QString("%1 %2 %3 %4").arg(p.Corners.Top).arg(p.Corners.Right).arg(p.Corners.Bottom).arg(p.Corners.Left);
    return QString("QPushButton { border-image: url(%1) %2 stretch stretch; border-width: %3px %4px %5px %6px; "
                   "font-family: Tahoma; font-size: 13px; }%7")
        .arg(QString::fromStdString(p.Path), borders)
        .arg(p.Corners.Top)
        .arg(p.Corners.Right)
        .arg(p.Corners.Bottom)
        .arg(p.Corners.Left)
        .arg(Other ? " /* again */" : "");
}

QApplication& Qt() {
    static int argc = 1;
    static char name[] = "bench_QtPeerBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A button that says when it has painted, for the first frame.
class TPeerButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    bool Painted = false;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        Painted = true;
    }
};

void SkipWithoutPicture(benchmark::State& state) {
    if (PeerPicture().Path.empty()) state.SkipWithError("the skin has no button picture");
}

// ---- one button's paint ----

void QtPaint(benchmark::State& state, bool Fresh) {
    SkipWithoutPicture(state);
    Qt();
    const int w = int(state.range(0)), h = int(state.range(1));
    QWidget window;
    window.setStyleSheet(StyleSheet());
    window.resize(w, h);
    auto* button = new TPeerButton("Button", &window);
    button->setGeometry(0, 0, w, h);
    window.show();
    QApplication::processEvents();
    QImage kept(w, h, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (Fresh) {
            QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
            button->render(&image);
            benchmark::DoNotOptimize(image.constBits());
        } else {
            button->repaint();
        }
        benchmark::ClobberMemory();
    }
}

void KxPaint(benchmark::State& state, bool Fresh) {
    const Integer w = Integer(state.range(0)), h = Integer(state.range(1));
    test::TTestDesktop desktop;
    Desktop::SetScreenSize(kScreenW, kScreenH);
    auto* form = new TForm(Application());
    form->SetBorderStyle(bsNone);
    form->SetBoundsRect(Bounds(0, 0, w, h));
    auto* skin = new TkxSkinData(form);
    LoadDefaultSkin(skin);
    auto* button = new TkxSkinButton(form);
    button->SetBounds(0, 0, w, h);
    button->SetCaption("Button");
    button->SetParent(form);
    button->SetSkinData(skin);
    form->Show();
    test::PumpUntilIdle();
    if (button->SkinIndex() < 0) state.SkipWithError("no record for the button");
    for (auto _ : state) {
        if (Fresh) {
            TBitmap image;
            image.SetPixelFormat(pf32bit);
            image.SetSize(w, h);
            button->PaintTo(image.Canvas()->Handle(), 0, 0);
            benchmark::DoNotOptimize(image.ScanLine(0));
        } else {
            button->Repaint();
        }
        benchmark::ClobberMemory();
    }
    delete form;
}

void RegisterPaint() {
    for (auto [w, h] : {std::pair{120, 30}, std::pair{400, 120}})
        for (bool fresh : {true, false}) {
            const std::string group = "PeerPaint" + std::to_string(w) + "x" + std::to_string(h) +
                                      (fresh ? "_fresh_image" : "_in_place");
            benchmark::RegisterBenchmark((group + "/Baseline_qt").c_str(),
                                         [fresh](benchmark::State& s) { QtPaint(s, fresh); })
                ->Args({w, h})
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((group + "/kx").c_str(), [fresh](benchmark::State& s) { KxPaint(s, fresh); })
                ->Args({w, h})
                ->Unit(benchmark::kMicrosecond);
        }
}

// ---- the re-skin, per button ----

void QtReskin(benchmark::State& state) {
    SkipWithoutPicture(state);
    Qt();
    const int n = int(state.range(0));
    QWidget window;
    window.setStyleSheet(StyleSheet());
    window.resize(kScreenW, kScreenH);
    for (int i = 0; i < n; ++i) {
        auto* b = new QPushButton("Button", &window);
        b->setGeometry((i % kColumns) * kCellW + 2, (i / kColumns) * kCellH + 2, kCellW - 4, kCellH - 4);
    }
    window.show();
    QApplication::processEvents();
    bool other = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        other = !other;
        window.setStyleSheet(StyleSheet(other));
        window.repaint();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / n);
    }
    state.SetLabel("time per control");
}

void KxReskin(benchmark::State& state) {
    const Integer n = Integer(state.range(0));
    test::TTestDesktop desktop;
    Desktop::SetScreenSize(kScreenW, kScreenH);
    auto* form = new TForm(Application());
    form->SetBorderStyle(bsNone);
    form->SetBoundsRect(Bounds(0, 0, kScreenW, kScreenH));
    auto* skin = new TkxSkinData(form);
    LoadDefaultSkin(skin);
    std::vector<TkxSkinButton*> buttons;
    for (Integer i = 0; i < n; ++i) {
        auto* b = new TkxSkinButton(form);
        b->SetBounds((i % kColumns) * kCellW + 2, (i / kColumns) * kCellH + 2, kCellW - 4, kCellH - 4);
        b->SetCaption("Button");
        b->SetParent(form);
        b->SetSkinData(skin);
        buttons.push_back(b);
    }
    form->Show();
    test::PumpUntilIdle(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // What each button hears of a skin change, as the form skinner tells it.
        for (TkxSkinButton* b : buttons) b->BeforeChangeSkinData();
        for (TkxSkinButton* b : buttons) b->ChangeSkinData();
        test::PumpUntilIdle(1 << 20);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / n);
    }
    state.SetLabel("time per control");
    delete form;
}

void RegisterReskin() {
    for (int n : {10, 100, 1000}) {
        const std::string group = "PeerReskin_N" + std::to_string(n);
        for (bool qt : {true, false})
            benchmark::RegisterBenchmark((group + (qt ? "/Baseline_qt_per_control" : "/kx_per_control")).c_str(),
                                         qt ? QtReskin : KxReskin)
                ->Arg(n)
                ->Iterations(std::max(10, 3000 / n))
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    }
}

// ---- startup to the first frame of 50 buttons ----

constexpr int kStartupButtons = 50;

void QtStartup(benchmark::State& state) {
    SkipWithoutPicture(state);
    Qt();
    for (auto _ : state) {
        // The picture is read again, as the library reads its skin again.
        QPixmapCache::clear();
        auto window = std::make_unique<QWidget>();
        window->setStyleSheet(StyleSheet());
        window->resize(kScreenW, kScreenH);
        TPeerButton* last = nullptr;
        for (int i = 0; i < kStartupButtons; ++i) {
            last = new TPeerButton("Button", window.get());
            last->setGeometry((i % kColumns) * kCellW + 2, (i / kColumns) * kCellH + 2, kCellW - 4, kCellH - 4);
        }
        window->show();
        for (int k = 0; k < 1000 && !last->Painted; ++k) QApplication::processEvents();
        if (!last->Painted) state.SkipWithError("Qt painted no frame");
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void KxStartup(benchmark::State& state) {
    test::TTestDesktop desktop;
    Desktop::SetScreenSize(kScreenW, kScreenH);
    for (auto _ : state) {
        auto* form = new TForm(Application());
        form->SetBorderStyle(bsNone);
        form->SetBoundsRect(Bounds(0, 0, kScreenW, kScreenH));
        auto* skin = new TkxSkinData(form);
        LoadDefaultSkin(skin);
        for (int i = 0; i < kStartupButtons; ++i) {
            auto* b = new TkxSkinButton(form);
            b->SetBounds((i % kColumns) * kCellW + 2, (i / kColumns) * kCellH + 2, kCellW - 4, kCellH - 4);
            b->SetCaption("Button");
            b->SetParent(form);
            b->SetSkinData(skin);
        }
        form->Show();
        test::PumpUntilIdle(1 << 20);
        state.PauseTiming();
        delete form;
        test::PumpUntilIdle(1 << 20);
        state.ResumeTiming();
    }
}

const int kRegistered = [] {
    RegisterPaint();
    RegisterReskin();
    benchmark::RegisterBenchmark("PeerStartup_50_buttons/Baseline_qt_first_frame", QtStartup)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PeerStartup_50_buttons/kx_first_frame", KxStartup)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!PeerPicture().Path.empty()) std::filesystem::remove(PeerPicture().Path);
    return 0;
}
