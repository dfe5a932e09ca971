// kxdemo: the gallery of what the library draws, rendered headless to a PNG
// or shown in a real window on the X display; and the skin-file commands.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/display/Presenter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Clock.h"
#include "platform/win/Desktop.h"
#include "platform/win/Windows.h"
#include "tools/demo/Gallery.h"
#include "tools/demo/GalleryMDI.h"
#include "forms/Norvane.h"
#include "tools/demo/Skin.h"

#if KX_DEMO_HAVE_X11
#include "platform/display/x11/X11DesktopPresenter.h"
#include "platform/display/x11/X11Presenter.h"
#endif

namespace {

using namespace kx;

struct TArgs {
    demo::TGalleryOptions Gallery;
    String Out;
    // Given with --page: the one page shown and rendered.
    bool OnePage = false;
    bool Window = false;
    bool Mdi = false;
};

// The names of the pages that hold sections, in the order of their tabs.
String PageNames() {
    String names;
    for (demo::TGalleryPage page : demo::GalleryPagesShown(demo::GallerySections()))
        names += (names.empty() ? "" : ", ") + String(demo::GalleryPageInfo(page).Name);
    return names;
}

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: kxdemo [--out FILE.png] [--window] [--page NAME] [--size WxH] [--skin PATH] [--mdi]\n"
                 "       kxdemo pack INI SKN\n"
                 "       kxdemo unpack SKN DIR\n"
                 "  --out FILE   render the gallery headless, its first page to FILE.png and\n"
                 "               each other page beside it to FILE-<page>.png\n"
                 "  --window     show the gallery in a window on the X display and run it\n"
                 "  --page NAME  the page shown in the window, and the only one rendered\n"
                 "               with --out: %s\n"
                 "  --size WxH   screen and gallery size (default 1280x720)\n"
                 "  --skin PATH  the skin of the skinned controls: an INI skin file, a folder\n"
                 "               holding one (skin.ini first), or a compressed .skn file;\n"
                 "               without it the skin built into the demo\n"
                 "  --mdi        open the gallery's MDI window over it as well (tiled headless)\n"
                 "  pack INI SKN     load the INI skin (file or folder) with its pictures and\n"
                 "                   write it as the compressed skin SKN\n"
                 "  unpack SKN DIR   load the compressed skin SKN and store it as DIR/skin.ini\n"
                 "                   with its pictures as BMP files beside it (DIR is created)\n"
                 "A skin that cannot be loaded or written is an error (exit code 1); bad\n"
                 "arguments exit with 2.\n",
                 PageNames().c_str());
}

// kxdemo pack / unpack; the exit code.
int SkinCommand(int argc, char** argv) {
    const String command = argv[1];
    if (argc != 4) {
        std::fprintf(stderr, "kxdemo: %s wants two arguments\n", command.c_str());
        Usage(stderr);
        return 2;
    }
    String message;
    const bool ok = command == "pack" ? demo::PackSkin(argv[2], argv[3], message)
                                      : demo::UnpackSkin(argv[2], argv[3], message);
    if (!ok) {
        std::fprintf(stderr, "kxdemo: %s\n", message.c_str());
        return 1;
    }
    std::printf("kxdemo: %s written\n", command == "pack" ? argv[3] : (String(argv[3]) + "/skin.ini").c_str());
    return 0;
}

// 0: parsed; otherwise the exit code.
int Parse(int argc, char** argv, TArgs& a) {
    for (int i = 1; i < argc; ++i) {
        const String arg = argv[i];
        const bool wantsValue = arg == "--out" || arg == "--skin" || arg == "--size" || arg == "--page";
        if (wantsValue && i + 1 >= argc) {
            std::fprintf(stderr, "kxdemo: %s wants a value\n", arg.c_str());
            return 2;
        }
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return -1;
        } else if (arg == "--window") {
            a.Window = true;
        } else if (arg == "--mdi") {
            a.Mdi = true;
        } else if (arg == "--out") {
            a.Out = argv[++i];
        } else if (arg == "--skin") {
            a.Gallery.SkinPath = argv[++i];
            if (a.Gallery.SkinPath.empty()) {
                std::fprintf(stderr, "kxdemo: --skin wants a path\n");
                return 2;
            }
        } else if (arg == "--page") {
            const String name = argv[++i];
            const auto shown = demo::GalleryPagesShown(demo::GallerySections());
            if (!demo::FindGalleryPage(name, a.Gallery.Page) ||
                std::find(shown.begin(), shown.end(), a.Gallery.Page) == shown.end()) {
                std::fprintf(stderr, "kxdemo: no page %s; the pages are %s\n", name.c_str(), PageNames().c_str());
                return 2;
            }
            a.OnePage = true;
        } else if (arg == "--size") {
            if (!demo::ParseSize(argv[++i], a.Gallery.Width, a.Gallery.Height)) {
                std::fprintf(stderr, "kxdemo: --size wants WxH with sides from 64 to 8192\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "kxdemo: unknown argument %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (a.Out.empty() && !a.Window) {
        Usage(stderr);
        return 2;
    }
    return 0;
}

// Where the page's render goes: the first page to the file named, each
// other one beside it with the page's name before the extension.
String PagePath(const String& Out, demo::TGalleryPage Page, bool First) {
    if (First) return Out;
    const size_t slash = Out.find_last_of('/');
    size_t dot = Out.find_last_of('.');
    if (dot == String::npos || (slash != String::npos && dot < slash) || dot == (slash == String::npos ? 0 : slash + 1))
        dot = Out.size();
    return Out.substr(0, dot) + "-" + demo::GalleryPageInfo(Page).Name + Out.substr(dot);
}

// One page, the gallery opened afresh with it shown, so that its sections
// show the states their stages give them.
int RenderPage(const TArgs& a, demo::TGalleryPage Page, const String& Path) {
    auto start = std::chrono::steady_clock::now();
    SetPresenter(nullptr);
    demo::TGalleryOptions options = a.Gallery;
    options.Page = Page;
    demo::TGalleryForm* gallery = demo::OpenGallery(options);
    if (a.Mdi) {
        demo::OpenMDIWindow(gallery)->Skinner->Tile();
        Application()->ProcessMessages();
        Clock::Advance(demo::kGallerySettleMs);
    }
    // The composed screen is written as it stands, not copied first.
    const TSurface& screen = ComposeScreen();
    const Integer width = screen.Width, height = screen.Height;
    const bool written = SaveSurfaceToPng(screen, Path, paOpaque);
    ResetApplication();
    // The next page starts on a desktop as fresh as this one did: the
    // pointer where no stage put it, no focus, the clock at 0.
    ResetWindowSystem();
    if (!written) {
        std::fprintf(stderr, "kxdemo: cannot write %s\n", Path.c_str());
        return 1;
    }
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("kxdemo: %dx%d gallery page %s written to %s in %.0f ms\n", int(width), int(height),
                demo::GalleryPageInfo(Page).Name, Path.c_str(), ms);
    return 0;
}

int RenderToPng(const TArgs& a) {
    if (a.OnePage) return RenderPage(a, a.Gallery.Page, a.Out);
    const auto pages = demo::GalleryPagesShown(demo::GallerySections());
    for (size_t i = 0; i < pages.size(); ++i)
        if (int rc = RenderPage(a, pages[i], PagePath(a.Out, pages[i], i == 0))) return rc;
    return 0;
}

int RunWindow(const TArgs& a) {
#if KX_DEMO_HAVE_X11
    std::unique_ptr<TPresenter> shown;
    try {
        if (DesktopPresentationRequested()) {
            // Each form is a window of the desktop and closes through it.
            shown = std::make_unique<TX11DesktopPresenter>();
        } else {
            auto presenter = std::make_unique<TX11Presenter>(String(), "kxdemo");
            // Closing the X window closes the gallery, which ends the application.
            presenter->OnClose = [] {
                // The MDI window gives the gallery its place as the main form first.
                if (demo::TMDIWindow* w = demo::OpenedMDIWindow()) w->Close();
                if (TForm* main = Application()->MainForm()) PostMessage(main->Handle(), WM_CLOSE, 0, 0);
                else PostQuitMessage(0);
            };
            shown = std::move(presenter);
        }
    } catch (Exception& e) {
        std::fprintf(stderr, "kxdemo: %s\n", e.Message().c_str());
        return 1;
    }
    Clock::SetMode(cmReal);
    SetPresenter(std::move(shown));
    demo::TGalleryOptions options = a.Gallery;
    // On the user's desktop the screen is the X screen, not the gallery's size.
    options.DesktopScreen = DesktopPresentationRequested();
    demo::TGalleryForm* gallery = demo::OpenGallery(options);
    if (a.Mdi) demo::OpenMDIWindow(gallery);
    Application()->Run();
    return 0;
#else
    (void)a;
    std::fprintf(stderr, "kxdemo: this build has no X11 presenter\n");
    return 1;
#endif
}

} // namespace

// Whatever way main ends, the forms go first, then the presenter and its
// display connection.
struct TCleanUp {
    ~TCleanUp() {
        ResetApplication();
        SetPresenter(nullptr);
    }
};

int main(int argc, char** argv) {
    if (argc >= 2 && (String(argv[1]) == "pack" || String(argv[1]) == "unpack")) {
        TCleanUp cleanUp;
        try {
            return SkinCommand(argc, argv);
        } catch (Exception& e) {
            std::fprintf(stderr, "kxdemo: %s\n", e.Message().c_str());
            return 1;
        }
    }
    TArgs args;
    if (int rc = Parse(argc, argv, args)) return rc < 0 ? 0 : rc;
    TCleanUp cleanUp;
    try {
        if (!args.Out.empty())
            if (int rc = RenderToPng(args)) return rc;
        if (args.Window) return RunWindow(args);
    } catch (Exception& e) {
        std::fprintf(stderr, "kxdemo: %s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
