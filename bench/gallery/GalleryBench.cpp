// The demo's headless gallery render (kxdemo --out) beside its bare work:
// one load of the skin it shows, one composition of a screen of its size
// with one window over all of it, and the PNG of that screen. What the
// render adds beyond that is the building and painting of its sections.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/controls/Forms.h"
#include "platform/display/Presenter.h"
#include "platform/win/Clock.h"
#include "platform/win/Desktop.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinData.h"
#include "tools/demo/Gallery.h"

namespace {

using namespace kx;

std::string pngPath() {
    return (std::filesystem::temp_directory_path() / ("kx_bench_gallery_" + std::to_string(::getpid()) + ".png")).string();
}

// What kxdemo --out does.
void Render(benchmark::State& state) {
    const std::string path = pngPath();
    const demo::TGalleryOptions options;
    for (auto _ : state) {
        SetPresenter(nullptr);
        demo::OpenGallery(options);
        if (!SaveSurfaceToPng(ComposeScreen(), path, paOpaque)) state.SkipWithError("no PNG written");
        ResetApplication();
    }
    std::filesystem::remove(path);
}
BENCHMARK(Render)->Name("GalleryRender/gallery_to_png")->Unit(benchmark::kMillisecond);

void Bare(benchmark::State& state) {
    const std::string path = pngPath();
    const demo::TGalleryOptions options;
    for (auto _ : state) {
        SetPresenter(nullptr);
        auto* skin = new TkxSkinData(Application());
        LoadDefaultSkin(skin);
        Desktop::SetScreenSize(options.Width, options.Height);
        TForm* form = nullptr;
        Application()->CreateForm(form);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, options.Width, options.Height);
        form->Show();
        Application()->ProcessMessages();
        if (!SaveSurfaceToPng(ComposeScreen(), path, paOpaque)) state.SkipWithError("no PNG written");
        ResetApplication();
    }
    std::filesystem::remove(path);
}
BENCHMARK(Bare)->Name("GalleryRender/Baseline_skin_load_composition_png")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
