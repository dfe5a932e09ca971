/*
 * Turns each message call into a TRequest, lays out a form for it in code, shows that form modally
 * and returns the modal result as an int. The public overloads differ only in the request fields
 * they fill, so the shared behaviour sits in BuildForm and Execute. Two tables, indexed by the
 * button and dialog type enumerations, supply captions, results and icons. BuildForm places the
 * text first, then the picture, the check box and the buttons, because later steps use sizes that
 * earlier ones have set. The answer of the show-again box is the one thing a call writes back into
 * the component.
 */
#include "dialogs/kxMessages.h"

#include "dialogs/kxDialogs.h"

#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Properties.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/ImageList.h"
#include "skindata/SkinDataResStr.h"
#include "skindata/kxconst.h"

namespace kx {

namespace {

// One row per button: Name becomes the component name of the button on the form, Key and Default
// give its caption through the skin's strings, and Result is the value the modal loop ends with
// when it is clicked.
struct TButtonKind {
    TMsgDlgBtn Kind;
    const char* Name;
    const char* Key;
    const char* Default;
    TModalResult Result;
};

// In set order: the buttons of a dialog stand in this order.
constexpr TButtonKind kButtonKinds[] = {
    {mbYes, "Yes", "MSG_BTN_YES", KX_MSG_BTN_YES, mrYes},
    {mbNo, "No", "MSG_BTN_NO", KX_MSG_BTN_NO, mrNo},
    {mbOK, "OK", "MSG_BTN_OK", KX_MSG_BTN_OK, mrOk},
    {mbCancel, "Cancel", "MSG_BTN_CANCEL", KX_MSG_BTN_CANCEL, mrCancel},
    {mbAbort, "Abort", "MSG_BTN_ABORT", KX_MSG_BTN_ABORT, mrAbort},
    {mbRetry, "Retry", "MSG_BTN_RETRY", KX_MSG_BTN_RETRY, mrRetry},
    {mbIgnore, "Ignore", "MSG_BTN_IGNORE", KX_MSG_BTN_IGNORE, mrIgnore},
    {mbAll, "All", "MSG_BTN_ALL", KX_MSG_BTN_ALL, mrAll},
    {mbNoToAll, "NoToAll", "MSG_BTN_NOTOALL", KX_MSG_BTN_NOTOALL, mrNoToAll},
    {mbYesToAll, "YesToAll", "MSG_BTN_YESTOALL", KX_MSG_BTN_YESTOALL, mrYesToAll},
    // Help answers through the application's help and leaves the dialog open.
    {mbHelp, "Help", "MSG_BTN_HELP", KX_MSG_BTN_HELP, mrNone},
    {mbClose, "Close", "MSG_BTN_CLOSE", KX_MSG_BTN_CLOSE, mrClose},
};

// Caption and system icon of a dialog type. Key and Default are looked up the same way as those of
// the buttons.
struct TDlgTypeKind {
    const char* Key;
    const char* Default;
    UINT Icon; // IDI_EXCLAMATION and the like, by number

};

// Indexed directly by TMsgDlgType, so the rows must keep the order of that enumeration. There is
// no row for mtCustom; code that reads the table has to rule that value out first.
const TDlgTypeKind kTypeKinds[] = {
    {"MSG_CAP_WARNING", KX_MSG_CAP_WARNING, 32515},
    {"MSG_CAP_ERROR", KX_MSG_CAP_ERROR, 32513},
    {"MSG_CAP_INFORMATION", KX_MSG_CAP_INFORMATION, 32516},
    {"MSG_CAP_CONFIRM", KX_MSG_CAP_CONFIRM, 32514},
};

String LookUp(const TkxSkinData* SD, const char* Key, const char* Default) { return DialogText(SD, Key, Default); }

// The step is the button width plus a gap of 10 pixels, so neighbouring buttons start 80 apart.
constexpr Integer kButtonWidth = 70, kButtonStep = 80;

} // namespace

// DefaultFont is written through its setter, which copies the given font into the one the
// component owns, so the caller keeps its own object.
KX_PUBLISHED(TkxSkinMessage,
             Prop("ShowAgainFlag", &TkxSkinMessage::ShowAgainFlag, &TkxSkinMessage::SetShowAgainFlag),
             Prop("ShowAgainFlagValue", &TkxSkinMessage::ShowAgainFlagValue, &TkxSkinMessage::SetShowAgainFlagValue),
             Prop("MessageLabelSkinDataName", &TkxSkinMessage::MessageLabelSkinDataName,
                  &TkxSkinMessage::SetMessageLabelSkinDataName),
             Prop("DefaultFont", &TkxSkinMessage::DefaultFont, &TkxSkinMessage::SetDefaultFont),
             Event("OnSetShowPos", &TkxSkinMessage::OnSetShowPos));

KX_REGISTER_CLASSES(TkxSkinMessage)

TkxMessageForm::TkxMessageForm(TComponent* AOwner, Integer X, Integer Y) : TForm(AOwner, 0) {
    // With key preview on, the form receives key events before the focused control does.
    SetKeyPreview(true);
    // An empty position asks for a centred form. The test is on X alone: -10001 drops Y as well,
    // while -10000 still counts as a real coordinate.
    NRV = NewDialogWindow(this, X < -10000 ? std::nullopt : std::optional<TPoint>(Point(X, Y)));
}

void TkxMessageForm::HelpButtonClick(TObject*) { Application()->HelpContext(HelpContext); }

// The font is created here and never replaced, only assigned to, so BuildForm can use it without a
// null check.
TkxSkinMessage::TkxSkinMessage(TComponent* AOwner)
    : TkxCustomButtonDialog(AOwner), FDefaultFont(NewDialogFont()) {}

TkxSkinMessage::~TkxSkinMessage() = default;

// Uses the enumeration value as the row number, so kButtonKinds needs a row for each value at its
// own ordinal. With mbYes as 0, mbCancel reads row 3.
String TkxSkinMessage::ButtonCaption(TMsgDlgBtn Kind) const {
    const TButtonKind& k = kButtonKinds[Kind];
    return LookUp(CtrlSkinData(), k.Key, k.Default);
}

String TkxSkinMessage::TypeCaption(TMsgDlgType DlgType) const {
    // This return also keeps the index below within the four rows of kTypeKinds.
    if (DlgType == mtCustom) return Application()->Title();
    const TDlgTypeKind& k = kTypeKinds[DlgType];
    return LookUp(CtrlSkinData(), k.Key, k.Default);
}

String TkxSkinMessage::ShowFlagCaption() const {
    // The box's text alone falls back to the default when the skin leaves
    // it empty: a box without a text would ask nothing.
    String s = LookUp(CtrlSkinData(), "MSG_CAP_SHOWFLAG", KX_MSG_CAP_SHOWFLAG);
    return s.empty() ? String(KX_MSG_CAP_SHOWFLAG) : s;
}

Integer TkxSkinMessage::ButtonHeight() const {
    // A skin whose button rectangle runs from Top 10 to Bottom 32 gives 22. Without a record of
    // that name the fixed height below applies.
    if (auto* r = SkinRecord<TkxDataSkinButtonControl>(CtrlSkinData(), ButtonSkinDataName()))
        return r->SkinRect.Bottom - r->SkinRect.Top;
    return 25;
}

std::unique_ptr<TkxMessageForm> TkxSkinMessage::BuildForm(const TRequest& R) const {
    // The unique_ptr frees a half-built form if a later step throws, and the controls created so
    // far go with it, since each has the form as its owner.
    auto form = std::make_unique<TkxMessageForm>(Application(), R.X, R.Y);
    TkxNorvane* nrv = form->NRV;
    SetDialogFrame(nrv, Frame());
    // The layout is in client pixels: the window, framed by the skinner,
    // tells how far they lie inside the form's bounds.
    form->HandleNeeded();

    const Integer h = ButtonHeight();
    Integer n = 0;
    for (const TButtonKind& k : kButtonKinds)
        if (R.Buttons.Contains(k.Kind)) ++n;
    // The last button needs no gap after it: three buttons take 3 * 80 - 10 = 230 pixels. With no
    // buttons the width is 0 instead of -10.
    const Integer w = n > 0 ? n * kButtonStep - (kButtonStep - kButtonWidth) : 0;

    // An explicit caption wins even when it is empty, because only an absent one falls back to the
    // type. A request without a type is treated as mtCustom and shows the application's title.
    form->SetCaption(R.Caption ? *R.Caption : TypeCaption(R.DlgType.value_or(mtCustom)));

    auto* label = new TkxSkinStdLabel(form.get());
    form->Message = label;
    // Font, skin, parent and auto size are all set before Width and Height are read further down.
    // The layout rests on that measured size, so a setting that affects the text's extent must
    // stay above those reads.
    label->Font()->Assign(FDefaultFont.get());
    label->SetDefaultFont(FDefaultFont.get());
    label->SetUseSkinFont(UseSkinFont());
    label->SetSkinDataName(FMessageLabelSkinDataName);
    label->SetSkinData(CtrlSkinData());
    label->SetName("Message");
    label->SetParent(form.get());
    label->SetAutoSize(true);
    label->SetCaption(R.Msg);
    label->SetLeft(50);
    label->SetTop(15);
    const Integer right = label->Left() + label->Width();
    // Centres a 32 pixel icon on the text: a label 60 high at top 15 gives 15 + 30 - 16 = 29.
    const Integer iconTop = label->Top() + label->Height() / 2 - 16;

    if (R.DlgType) {
        auto* image = new TImage(form.get());
        image->SetName("Image");
        image->SetParent(form.get());
        // An mtCustom dialog keeps its image control but leaves it without a picture.
        if (*R.DlgType != mtCustom) {
            TIcon icon;
            icon.SetHandle(LoadIcon(nullptr, MAKEINTRESOURCE(kTypeKinds[*R.DlgType].Icon)));
            image->Picture()->SetGraphic(&icon);
        }
        // Short texts would pull the icon too high: a label 13 high gives 15 + 6 - 16 = 5, which
        // is raised to 10.
        image->SetBounds(5, std::max<Integer>(iconTop, 10), 32, 32);
    } else if (R.Images && R.ImageIndex >= 0 && R.ImageIndex <= R.Images->Count() - 1) {
        auto* image = new TImage(form.get());
        image->SetName("Image");
        image->SetParent(form.get());
        image->SetTransparent(true);
        TBitmap b;
        R.Images->GetBitmap(R.ImageIndex, &b);
        image->Picture()->SetBitmap(&b);
        image->SetBounds(5, iconTop, R.Images->Width(), R.Images->Height());
    }

    // The 50 pixels cover the 15 above the label, the 10 below the buttons and a gap of 25 between
    // them. With h = 25 and a label 13 high, the client height is 88, the label ends at 28 and the
    // buttons start at 53.
    form->SetClientHeight(h + label->Height() + 50);
    // The wider of the text's right edge and the button row decides, plus 40: a right edge of 250
    // against a row of 150 gives 290.
    form->SetClientWidth(w < right ? right + 40 : w + 40);

    // Wide requests skip the box, so DisplayCheckBox stays null and Execute leaves the stored
    // answer as it was.
    if (FShowAgainFlag && !R.Wide) {
        form->SetClientHeight(form->ClientHeight() + 40);
        auto* box = new TkxSkinCheckRadioBox(form.get());
        form->DisplayCheckBox = box;
        box->SetName("checkbox");
        box->SetDefaultHeight(30);
        // The box shows the inverse of the stored flag, and Execute inverts it again when reading
        // it back; the two must change together.
        box->SetChecked(!FShowAgainFlagValue);
        box->SetParent(form.get());
        box->SetDefaultFont(FDefaultFont.get());
        box->SetUseSkinFont(UseSkinFont());
        box->SetSkinData(CtrlSkinData());
        const String text = ShowFlagCaption();
        box->SetCaption(text);
        TCanvas* c = form->Canvas();
        // The text is measured on the form's canvas, so that canvas must first get the font the
        // box will draw with: the skin's if the box found its record and skin fonts are in use,
        // the default font otherwise.
        if (box->SkinIndex() >= 0 && UseSkinFont()) {
            c->Font()->SetName(box->FontName);
            c->Font()->SetHeight(box->FontHeight);
        } else {
            c->Font()->Assign(FDefaultFont.get());
        }
        const Integer t = c->TextWidth(text);
        // Matches the bounds set next: left 5 plus a width of t + 55 ends at t + 60, so a text 300
        // wide needs a client width of at least 360.
        if (form->ClientWidth() < t + 60) form->SetClientWidth(t + 60);
        box->SetBounds(5, form->ClientHeight() - h - 50, t + 55, box->DefaultHeight());
    }

    // These limits apply to the outer width and come after all content has been measured. They
    // must precede the button placement, which centres the row in the final client width.
    if (nrv->GetMaxWidth() < form->Width())
        form->SetWidth(nrv->GetMaxWidth());
    else if (form->Width() < nrv->GetMinWidth())
        form->SetWidth(nrv->GetMinWidth());

    auto present = [&](TMsgDlgBtn b) { return R.Buttons.Contains(b); };
    std::optional<TMsgDlgBtn> def = R.DefaultButton;
    // Without a requested default, Abort, Retry and Ignore together make Retry the default. The
    // chosen kind is only compared with the buttons being created, so a kind that is not in the
    // set marks none.
    if (!def) def = present(mbOK) ? mbOK : present(mbYes) ? mbYes : mbRetry;
    // Yes and No make No the cancel button; a lone OK serves as both default and cancel.
    const TMsgDlgBtn cancel = present(mbCancel) ? mbCancel : present(mbNo) ? mbNo : mbOK;

    // A client width of 290 and a row of 150 give x = 70, so two buttons start at 70 and 150.
    Integer x = (form->ClientWidth() - w) / 2;
    const Integer top = form->ClientHeight() - h - 10;
    for (const TButtonKind& k : kButtonKinds) {
        if (!present(k.Kind)) continue;
        auto* b = new TkxSkinButton(form.get());
        b->SetParent(form.get());
        b->SetName(k.Name);
        b->SetCanFocused(true);
        b->SetCaption(ButtonCaption(k.Kind));
        b->SetModalResult(k.Result);
        if (k.Kind == *def) {
            b->SetDefault(true);
            // Focus is placed only for a default the caller asked for; a derived one gets just the
            // Default mark.
            if (R.DefaultButton) form->SetActiveControl(b);
        }
        if (k.Kind == cancel) b->SetCancel(true);
        b->SetDefaultHeight(h);
        b->SetBounds(x, top, kButtonWidth, h);
        x += kButtonStep;
        b->SetDefaultFont(DefaultButtonFont());
        b->SetUseSkinFont(UseSkinFont());
        // The raw form pointer stays valid for the handler's lifetime because the form owns the
        // button that holds it.
        if (k.Kind == mbHelp) b->OnClick = [f = form.get()](TObject* s) { f->HelpButtonClick(s); };
        b->SetSkinDataName(ButtonSkinDataName());
        b->SetSkinData(CtrlSkinData());
    }
    form->HelpContext = R.HelpCtx;
    form->HelpFile = R.HelpFile;
    return form;
}

int TkxSkinMessage::Execute(const TRequest& R) {
    std::unique_ptr<TkxMessageForm> form = BuildForm(R);
    // The handler gets the final size and may change the position through its reference
    // parameters, so it has to run after the layout and before the form is shown.
    if (R.RaiseShowPos && OnSetShowPos) {
        Integer ax = form->Left(), ay = form->Top();
        OnSetShowPos(ax, ay, form->Width(), form->Height());
        form->SetLeft(ax);
        form->SetTop(ay);
    }
    // The answer of the box counts even when showing fails; the form goes
    // either way.
    auto keepAnswer = [&] {
        // The box belongs to the form, so its state has to be read before the form is destroyed on
        // leaving this function.
        if (form->DisplayCheckBox) FShowAgainFlagValue = !form->DisplayCheckBox->Checked();
    };
    KeepDialogClientSize(form.get());
    TModalResult result;
    try {
        result = form->ShowModal();
    } catch (...) {
        keepAnswer();
        throw;
    }
    keepAnswer();
    return int(result);
}

int TkxSkinMessage::MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx) {
    // Designated initializers must follow the declaration order of TRequest, here and in the other
    // overloads; reordering its members breaks these calls.
    return Execute({.Msg = Msg, .DlgType = DlgType, .Buttons = Buttons, .HelpCtx = HelpCtx});
}

int TkxSkinMessage::MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                               TMsgDlgBtn DefaultButton) {
    return Execute({.Msg = Msg, .DlgType = DlgType, .Buttons = Buttons, .HelpCtx = HelpCtx,
                    .DefaultButton = DefaultButton});
}

int TkxSkinMessage::MessageDlgHelp(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                                   const String& HelpFileName) {
    return Execute({.Msg = Msg, .DlgType = DlgType, .Buttons = Buttons, .HelpCtx = HelpCtx, .HelpFile = HelpFileName});
}

// Sets RaiseShowPos, so OnSetShowPos can still move the form away from X and Y.
int TkxSkinMessage::MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                                  Integer X, Integer Y) {
    return Execute({.Msg = Msg, .DlgType = DlgType, .Buttons = Buttons, .HelpCtx = HelpCtx, .X = X, .Y = Y,
                    .RaiseShowPos = true});
}

int TkxSkinMessage::MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                                  Integer X, Integer Y, TMsgDlgBtn DefaultButton) {
    return Execute({.Msg = Msg, .DlgType = DlgType, .Buttons = Buttons, .HelpCtx = HelpCtx, .X = X, .Y = Y,
                    .RaiseShowPos = true, .DefaultButton = DefaultButton});
}

int TkxSkinMessage::MessageDlg2(const String& Msg, const String& ACaption, TMsgDlgType DlgType,
                                TMsgDlgButtons Buttons, Integer HelpCtx) {
    return Execute({.Msg = Msg, .Caption = ACaption, .DlgType = DlgType, .Buttons = Buttons, .HelpCtx = HelpCtx});
}

int TkxSkinMessage::MessageDlgHelp2(const String& Msg, const String& ACaption, TMsgDlgType DlgType,
                                    TMsgDlgButtons Buttons, Integer HelpCtx, const String& HelpFileName) {
    return Execute({.Msg = Msg, .Caption = ACaption, .DlgType = DlgType, .Buttons = Buttons, .HelpCtx = HelpCtx,
                    .HelpFile = HelpFileName});
}

// Leaves DlgType absent, which is what sends BuildForm to the image list instead of a system icon.
int TkxSkinMessage::CustomMessageDlg(const String& Msg, const String& ACaption, TCustomImageList* AImages,
                                     Integer AImageIndex, TMsgDlgButtons Buttons, Integer HelpCtx) {
    return Execute({.Msg = Msg, .Caption = ACaption, .Images = AImages, .ImageIndex = AImageIndex,
                    .Buttons = Buttons, .HelpCtx = HelpCtx});
}

int TkxSkinMessage::CustomMessageDlg(const String& Msg, const String& ACaption, TCustomImageList* AImages,
                                     Integer AImageIndex, TMsgDlgButtons Buttons, Integer HelpCtx,
                                     TMsgDlgBtn DefaultButton) {
    return Execute({.Msg = Msg, .Caption = ACaption, .Images = AImages, .ImageIndex = AImageIndex,
                    .Buttons = Buttons, .HelpCtx = HelpCtx, .DefaultButton = DefaultButton});
}

int TkxSkinMessage::CustomMessageDlgHelp(const String& Msg, const String& ACaption, TCustomImageList* AImages,
                                         Integer AImageIndex, TMsgDlgButtons Buttons, Integer HelpCtx,
                                         const String& HelpFileName) {
    return Execute({.Msg = Msg, .Caption = ACaption, .Images = AImages, .ImageIndex = AImageIndex,
                    .Buttons = Buttons, .HelpCtx = HelpCtx, .HelpFile = HelpFileName});
}

int TkxSkinMessage::CustomMessageDlgPos(const String& Msg, const String& ACaption, TCustomImageList* AImages,
                                        Integer AImageIndex, TMsgDlgButtons Buttons, Integer HelpCtx, Integer X,
                                        Integer Y) {
    return Execute({.Msg = Msg, .Caption = ACaption, .Images = AImages, .ImageIndex = AImageIndex,
                    .Buttons = Buttons, .HelpCtx = HelpCtx, .X = X, .Y = Y, .RaiseShowPos = true});
}

int TkxSkinMessage::CustomMessageDlgPos(const String& Msg, const String& ACaption, TCustomImageList* AImages,
                                        Integer AImageIndex, TMsgDlgButtons Buttons, Integer HelpCtx, Integer X,
                                        Integer Y, TMsgDlgBtn DefaultButton) {
    return Execute({.Msg = Msg, .Caption = ACaption, .Images = AImages, .ImageIndex = AImageIndex,
                    .Buttons = Buttons, .HelpCtx = HelpCtx, .X = X, .Y = Y, .RaiseShowPos = true,
                    .DefaultButton = DefaultButton});
}

int TkxSkinMessage::WideMessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                   Integer HelpCtx) {
    return Execute({.Msg = Msg, .DlgType = DlgType, .Buttons = Buttons, .HelpCtx = HelpCtx, .Wide = true});
}

// Takes a position but leaves RaiseShowPos false, so the form appears at X and Y without a call to
// OnSetShowPos.
int TkxSkinMessage::WideMessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                      Integer HelpCtx, Integer X, Integer Y) {
    return Execute({.Msg = Msg, .DlgType = DlgType, .Buttons = Buttons, .HelpCtx = HelpCtx, .X = X, .Y = Y,
                    .Wide = true});
}

} // namespace kx
