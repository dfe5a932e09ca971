// The message box and the measures of dialogs built in code.
//
// The box is a form made without a form file, centred on the screen, with
// the icon, the text (wrapped at a third of the screen's width) and a row
// of buttons sized in dialog units of its font, and run modally.
#include "platform/controls/Dialogs.h"

#include <algorithm>

#include "platform/controls/StdCtrls.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

namespace kx {

TPoint GetAveCharSize(TCanvas* Canvas) {
    if (!Canvas) return {0, 0};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE sz{};
    GetTextExtentPoint32(Canvas->Handle(), letters, 52, &sz);
    TEXTMETRIC tm{};
    GetTextMetrics(Canvas->Handle(), &tm);
    return {sz.cx / 52, tm.tmHeight};
}

namespace {

// The box's icon, drawn from the system's stock.
class TMessageIcon : public TGraphicControl {
public:
    TMessageIcon(TComponent* AOwner, const char* Id) : TGraphicControl(AOwner), FId(Id) { SetBounds(0, 0, 32, 32); }

protected:
    void Paint() override {
        if (HICON icon = LoadIcon(nullptr, FId)) DrawIcon(Canvas()->Handle(), 0, 0, icon);
    }

private:
    const char* FId;
};

// The box's form: owned by the top-level window of the box's owner (the
// application's usual owner when there is none), in the class the tests and
// the skin recognise a message box by.
class TMessageForm : public TForm {
public:
    explicit TMessageForm(HWND Owner)
        : TForm(nullptr, 0), FOwnerWindow(Owner ? GetAncestor(Owner, GA_ROOT) : nullptr) {}

protected:
    void CreateParams(TCreateParams& Params) override {
        TForm::CreateParams(Params);
        Params.WinClassName = "TMessageForm";
        if (FOwnerWindow && IsWindow(FOwnerWindow)) Params.WndParent = FOwnerWindow;
    }

private:
    HWND FOwnerWindow;
};

struct TButtonSpec {
    const char* Caption;
    int Id;
};

std::vector<TButtonSpec> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
    }
}

const char* IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

} // namespace

int MessageBox(HWND Owner, const String& Text, const String& Caption, UINT Type) {
    const std::vector<TButtonSpec> specs = ButtonsOf(Type);
    const bool hasCancel = std::any_of(specs.begin(), specs.end(), [](const TButtonSpec& b) { return b.Id == IDCANCEL; });
    const size_t defIndex = std::min<size_t>((Type & MB_DEFMASK) >> 8, specs.size() - 1);

    auto form = std::make_unique<TMessageForm>(Owner);
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons({biSystemMenu});
    form->SetPosition(poScreenCenter);
    form->SetCaption(Caption.empty() ? String("Error") : Caption);
    if (Type & (MB_SYSTEMMODAL | MB_TOPMOST)) form->SetFormStyle(fsStayOnTop);
    const TPoint ave = GetAveCharSize(form->Canvas());
    const Integer margin = DialogUnitsToPixelsX(8, ave);
    const Integer gap = DialogUnitsToPixelsX(4, ave);
    const Integer bw = DialogUnitsToPixelsX(50, ave), bh = DialogUnitsToPixelsY(14, ave);

    Integer x = margin;
    if (const char* icon = IconOf(Type)) {
        auto* image = new TMessageIcon(form.get(), icon);
        image->SetBounds(margin, margin, 32, 32);
        image->SetParent(form.get());
        x += 32 + margin;
    }
    auto* label = new TLabel(form.get());
    label->SetCaption(Text);
    // The text wraps at a third of the screen.
    RECT tr{0, 0, std::max<Integer>(Screen()->Width() / 3, 1), 0};
    DrawText(form->Canvas()->Handle(), label->Caption(), -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    label->SetWordWrap(true);
    label->SetBounds(x, margin, tr.Right - tr.Left, tr.Bottom - tr.Top);
    label->SetParent(form.get());

    std::vector<TButtonSpec> all = specs;
    if (Type & MB_HELP) all.push_back({"Help", IDHELP});
    const Integer rowWidth = static_cast<Integer>(all.size()) * bw + (static_cast<Integer>(all.size()) - 1) * gap;
    const Integer textBottom = std::max<Integer>(margin + label->Height(), IconOf(Type) ? margin + 32 : 0);
    const Integer clientW = std::max<Integer>(x + label->Width() + margin, rowWidth + 2 * margin);
    const Integer top = textBottom + margin;
    Integer bx = (clientW - rowWidth) / 2;
    TButton* first = nullptr;
    for (size_t i = 0; i < all.size(); ++i) {
        auto* b = new TButton(form.get());
        b->SetCaption(all[i].Caption);
        b->SetBounds(bx, top, bw, bh);
        if (all[i].Id == IDHELP) {
            b->OnClick = [Owner](TObject*) {
                if (Owner && IsWindow(Owner)) SendMessage(Owner, WM_HELP, 0, 0);
            };
        } else {
            b->SetModalResult(all[i].Id);
        }
        if (i == defIndex) {
            b->SetDefault(true);
            first = b;
        }
        // Escape: the Cancel button, or OK when it stands alone.
        if (all[i].Id == IDCANCEL || (!hasCancel && specs.size() == 1 && all[i].Id == IDOK)) b->SetCancel(true);
        b->SetParent(form.get());
        bx += bw + gap;
    }
    form->SetClientWidth(clientW);
    form->SetClientHeight(top + bh + margin);
    if (first) form->SetActiveControl(first);

    if (Type & MB_ICONMASK) MessageBeep(Type & MB_ICONMASK);
    TModalResult r = mrNone;
    // Closing it by its frame counts as Cancel only where there is one.
    form->OnCloseQuery = [&](TObject* Sender, bool& CanClose) {
        auto* f = static_cast<TForm*>(Sender);
        if (f->ModalResult() == mrCancel && !hasCancel && !(specs.size() == 1)) CanClose = false;
    };
    const bool wasTerminated = Application()->Terminated();
    try {
        r = form->ShowModal();
    } catch (const EInvalidOperation&) {
        // No display to answer it, or nothing that can ever come.
        return 0;
    }
    // The application's end (its WM_QUIT) closed the box, not a button.
    if (!wasTerminated && Application()->Terminated()) return 0;
    if (r == mrCancel && !hasCancel) r = specs.size() == 1 ? IDOK : mrNone;
    return static_cast<int>(r);
}

Integer TApplication::MessageBox(const String& Text, const String& Caption, Integer Flags) {
    HWND owner = nullptr;
    if (TCustomForm* active = Screen()->ActiveCustomForm()) owner = active->HandleAllocated() ? active->Handle() : nullptr;
    else if (FMainForm && FMainForm->HandleAllocated()) owner = FMainForm->Handle();
    const String caption = Caption.empty() ? (FTitle.empty() ? String("Error") : FTitle) : Caption;
    return kx::MessageBox(owner, Text, caption, static_cast<UINT>(Flags));
}

bool TApplication::HelpContext(Integer Context) {
    FHelpRequests.push_back(Context);
    return true;
}

} // namespace kx
