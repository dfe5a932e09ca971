/*
 * Holds the skin-file key tables for the edit, memo, list, combo, spin, up-down, tab, grid, menu
 * bar and frame records, and enters the control record classes in a registry. Each Fields() builds
 * its table on the first call and returns that same table afterwards. TkxRecord goes through the
 * base class's keys first and then through this table, both when reading and when writing. Where
 * the written order differs from the reading order, or a value has to be corrected after reading,
 * the table itself says so with WriteOrder or AfterRead. RegisterControlRecordClasses ties each
 * class to a name and then lists which font name and height fields belong to which class.
 */
#include "skindata/SkinDataRecordsAll.h"

namespace kx {

// Reading follows the order of the calls below, but writing starts with the seven keys in
// WriteOrder. That swaps two colours: disabledfontcolor is read before activefontcolor and written
// after it. The four button rectangles are not named in WriteOrder, so they follow at the end in
// reading order.
const TkxRecordFields<TkxDataSkinEditControl>& TkxDataSkinEditControl::Fields() {
    using R = TkxDataSkinEditControl;
    // The chained calls return a reference to a temporary that dies at the end of this statement,
    // so f has to be a copy; auto makes one, while auto& would dangle. Being static, f is built
    // once, and the reference handed out stays good for the rest of the run. WriteOrder has to
    // come after the keys it names, because it looks them up among the entries added so far and
    // throws EListError for one it cannot find. A misspelt key therefore shows up at the first
    // call of Fields(), not at compile time.
    static const auto f = TkxRecordFields<R>()
                              .Rect("activeskinrect", &R::ActiveSkinRect)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("disabledfontcolor", &R::DisabledFontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Rect("buttonrect", &R::ButtonRect)
                              .Rect("activebuttonrect", &R::ActiveButtonRect)
                              .Rect("downbuttonrect", &R::DownButtonRect)
                              .Rect("unenabledbuttonrect", &R::UnEnabledButtonRect)
                              .WriteOrder({"activeskinrect", "fontname", "fontheight", "fontstyle",
                                           "fontcolor", "activefontcolor", "disabledfontcolor"});
    return f;
}

// Without a WriteOrder the keys are written in the order they are read. A colour that is missing,
// or lies outside SkinRange::Colour, reads as 0.
const TkxRecordFields<TkxDataSkinMemoControl>& TkxDataSkinMemoControl::Fields() {
    using R = TkxDataSkinMemoControl;
    static const auto f =
        TkxRecordFields<R>().Color("bgcolor", &R::BGColor).Color("activebgcolor", &R::ActiveBGColor);
    return f;
}

// Keys are looked up as spelled in the strings, whatever the field is called: itemrect fills
// SItemRect, and bothhscrollbarname, with its double h, fills BothScrollBarName. Changing a string
// changes the file format, while renaming a field does not. The three scroll bar names have
// defaults, so a skin that leaves out vscrollbarname still gets "vscrollbar" and not an empty
// name.
const TkxRecordFields<TkxDataSkinListBox>& TkxDataSkinListBox::Fields() {
    using R = TkxDataSkinListBox;
    // The record has two fonts, but Font() always uses the keys fontname, fontheight, fontstyle
    // and fontcolor. A second Font() call would read the same four entries again, so the caption
    // font is spelled out key by key with the same defaults. For example, a captionfontheight that
    // is missing or outside SkinRange::FontHeight reads as 13, just as fontheight does.
    static const auto f = TkxRecordFields<R>()
                              .Rect("itemrect", &R::SItemRect)
                              .Rect("activeitemrect", &R::ActiveItemRect)
                              .Rect("focusitemrect", &R::FocusItemRect)
                              .Int("itemleftoffset", &R::ItemLeftOffset, 0)
                              .Int("itemrightoffset", &R::ItemRightOffset, 0)
                              .Rect("itemtextrect", &R::ItemTextRect)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Color("focusfontcolor", &R::FocusFontColor)
                              .Rect("captionrect", &R::CaptionRect)
                              .Str("captionfontname", &R::CaptionFontName, "Tahoma")
                              .Int("captionfontheight", &R::CaptionFontHeight, 13, SkinRange::FontHeight)
                              .Styles("captionfontstyle", &R::CaptionFontStyle)
                              .Color("captionfontcolor", &R::CaptionFontColor)
                              .Rect("upbuttonrect", &R::UpButtonRect)
                              .Rect("activeupbuttonrect", &R::ActiveUpButtonRect)
                              .Rect("downupbuttonrect", &R::DownUpButtonRect)
                              .Rect("downbuttonrect", &R::DownButtonRect)
                              .Rect("activedownbuttonrect", &R::ActiveDownButtonRect)
                              .Rect("downdownbuttonrect", &R::DownDownButtonRect)
                              .Rect("checkbuttonrect", &R::CheckButtonRect)
                              .Rect("activecheckbuttonrect", &R::ActiveCheckButtonRect)
                              .Rect("downcheckbuttonrect", &R::DownCheckButtonRect)
                              .Str("vscrollbarname", &R::VScrollBarName, "vscrollbar")
                              .Str("hscrollbarname", &R::HScrollBarName, "hscrollbar")
                              .Str("bothhscrollbarname", &R::BothScrollBarName, "bothhscrollbar")
                              .Bool("showfocus", &R::ShowFocus)
                              .Rect("disabledbuttonsrect", &R::DisabledButtonsRect)
                              .Rect("buttonsarea", &R::ButtonsArea);
    return f;
}

// All three keys are named in WriteOrder, so none is left to follow. They are read as check image,
// item check, uncheck image, at positions 0, 1 and 2, and written as positions 1, 2, 0.
const TkxRecordFields<TkxDataSkinCheckListBox>& TkxDataSkinCheckListBox::Fields() {
    using R = TkxDataSkinCheckListBox;
    static const auto f = TkxRecordFields<R>()
                              .Rect("checkimagerect", &R::CheckImageRect)
                              .Rect("itemcheckrect", &R::ItemCheckRect)
                              .Rect("uncheckimagerect", &R::UnCheckImageRect)
                              .WriteOrder({"itemcheckrect", "uncheckimagerect", "checkimagerect"});
    return f;
}

// WriteOrder moves just one key: listboxname is read before the four button rectangles and written
// after them. In positions, 0 to 12 are written as read, then 14 to 17, then 13. The three Bool
// keys at 18 to 20 are not named, so they come last; a key added to the table without a place in
// WriteOrder would likewise be written after the named ones.
const TkxRecordFields<TkxDataSkinComboBox>& TkxDataSkinComboBox::Fields() {
    using R = TkxDataSkinComboBox;
    static const auto f =
        TkxRecordFields<R>()
            .Rect("activeskinrect", &R::ActiveSkinRect)
            .Rect("itemrect", &R::SItemRect)
            .Rect("activeitemrect", &R::ActiveItemRect)
            .Rect("focusitemrect", &R::FocusItemRect)
            .Int("itemleftoffset", &R::ItemLeftOffset, 0)
            .Int("itemrightoffset", &R::ItemRightOffset, 0)
            .Rect("itemtextrect", &R::ItemTextRect)
            .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
            .Color("focusfontcolor", &R::FocusFontColor)
            .Color("activefontcolor", &R::ActiveFontColor)
            .Str("listboxname", &R::ListBoxName)
            .Rect("buttonrect", &R::ButtonRect)
            .Rect("activebuttonrect", &R::ActiveButtonRect)
            .Rect("downbuttonrect", &R::DownButtonRect)
            .Rect("unenabledbuttonrect", &R::UnEnabledButtonRect)
            .Bool("itemstretcheffect", &R::ItemStretchEffect)
            .Bool("focusitemstretcheffect", &R::FocusItemStretchEffect)
            .Bool("showfocus", &R::ShowFocus)
            .WriteOrder({"activeskinrect", "itemrect", "activeitemrect", "focusitemrect", "itemleftoffset",
                         "itemrightoffset", "itemtextrect", "fontname", "fontheight", "fontstyle",
                         "fontcolor", "focusfontcolor", "activefontcolor", "buttonrect", "activebuttonrect",
                         "downbuttonrect", "unenabledbuttonrect", "listboxname"});
    return f;
}

// No WriteOrder is needed here, since the table already lists activefontcolor before
// disabledfontcolor, the same order in which the edit record writes them.
const TkxRecordFields<TkxDataSkinSpinEditControl>& TkxDataSkinSpinEditControl::Fields() {
    using R = TkxDataSkinSpinEditControl;
    static const auto f = TkxRecordFields<R>()
                              .Rect("activeskinrect", &R::ActiveSkinRect)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Color("disabledfontcolor", &R::DisabledFontColor)
                              .Rect("upbuttonrect", &R::UpButtonRect)
                              .Rect("activeupbuttonrect", &R::ActiveUpButtonRect)
                              .Rect("downupbuttonrect", &R::DownUpButtonRect)
                              .Rect("downbuttonrect", &R::DownButtonRect)
                              .Rect("activedownbuttonrect", &R::ActiveDownButtonRect)
                              .Rect("downdownbuttonrect", &R::DownDownButtonRect);
    return f;
}

// Puts the four points and ClRect back to their default values, discarding whatever they held. It
// is called from two places, after reading and before saving, so neither a loaded nor a saved
// record keeps other values in these fields.
void TkxDataSkinUpDownControl::ClearDivision() {
    LTPoint = TPoint{};
    RTPoint = TPoint{};
    LBPoint = TPoint{};
    RBPoint = TPoint{};
    ClRect = TRect{};
}

// None of the five fields that ClearDivision resets is a key in this table. The hook runs once
// this class's keys are read, and the base class's keys come earlier still, so values a base has
// read into those fields are overwritten. Clearing them before the read would not achieve that.
const TkxRecordFields<TkxDataSkinUpDownControl>& TkxDataSkinUpDownControl::Fields() {
    using R = TkxDataSkinUpDownControl;
    static const auto f = TkxRecordFields<R>()
                              .Rect("upbuttonrect", &R::UpButtonRect)
                              .Rect("activeupbuttonrect", &R::ActiveUpButtonRect)
                              .Rect("downupbuttonrect", &R::DownUpButtonRect)
                              .Rect("downbuttonrect", &R::DownButtonRect)
                              .Rect("activedownbuttonrect", &R::ActiveDownButtonRect)
                              .Rect("downdownbuttonrect", &R::DownDownButtonRect)
                              .AfterRead([](R& r) { r.ClearDivision(); });
    return f;
}

// Clearing comes first so that changes made to the five fields since loading do not reach the
// file. It acts on the record itself, so the fields stay reset in memory after the save. The call
// is qualified with TkxRecord because a plain SaveToFile would call this method again without end.
void TkxDataSkinUpDownControl::SaveToFile(TCustomIniFile* IniFile) {
    ClearDivision();
    TkxRecord::SaveToFile(IniFile);
}

// Here the four corner points and clientrect are ordinary keys and keep the values read, unlike in
// the up-down record, which resets the same fields. A missing or out-of-range bgpictureindex reads
// as -1 and not 0, so the absence of an index stays distinct from index 0. The updown key holds a
// string, which reads as empty when the key is missing.
const TkxRecordFields<TkxDataSkinTabControl>& TkxDataSkinTabControl::Fields() {
    using R = TkxDataSkinTabControl;
    static const auto f = TkxRecordFields<R>()
                              .Rect("tabrect", &R::TabRect)
                              .Rect("activetabrect", &R::ActiveTabRect)
                              .Rect("focustabrect", &R::FocusTabRect)
                              .Rect("mouseintabrect", &R::MouseInTabRect)
                              .Rect("clientrect", &R::ClRect)
                              .Index("bgpictureindex", &R::BGPictureIndex, -1)
                              .Point("lefttoppoint", &R::LTPoint)
                              .Point("righttoppoint", &R::RTPoint)
                              .Point("leftbottompoint", &R::LBPoint)
                              .Point("rightbottompoint", &R::RBPoint)
                              .Int("tableftoffset", &R::TabLeftOffset, 0)
                              .Int("tabrightoffset", &R::TabRightOffset, 0)
                              .Rect("tabsbgrect", &R::TabsBGRect)
                              .Bool("tabstretcheffect", &R::TabStretchEffect)
                              .Bool("leftstretch", &R::LeftStretch)
                              .Bool("topstretch", &R::TopStretch)
                              .Bool("rightstretch", &R::RightStretch)
                              .Bool("bottomstretch", &R::BottomStretch)
                              .Bool("stretcheffect", &R::StretchEffect)
                              .Stretch("stretchtype", &R::StretchType)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Color("focusfontcolor", &R::FocusFontColor)
                              .Color("mouseinfontcolor", &R::MouseInFontColor)
                              .Str("updown", &R::UpDown)
                              .Bool("showfocus", &R::ShowFocus)
                              .Int("focusoffsetx", &R::FocusOffsetX, 0)
                              .Int("focusoffsety", &R::FocusOffsetY, 0)
                              .Rect("closebuttonrect", &R::CloseButtonRect)
                              .Rect("closebuttonactiverect", &R::CloseButtonActiveRect)
                              .Rect("closebuttondownrect", &R::CloseButtonDownRect)
                              .Bool("buttontransparent", &R::ButtonTransparent)
                              .Color("buttontransparentcolor", &R::ButtonTransparentColor)
                              .Rect("tableftbottomactiverect", &R::TabLeftBottomActiveRect)
                              .Rect("tableftbottomfocusrect", &R::TabLeftBottomFocusRect);
    return f;
}

// The offsets read as 0 when they are missing or outside SkinRange::Offset, the range Int applies
// when none is given. A missing bgpictureindex reads as -1.
const TkxRecordFields<TkxDataSkinGridControl>& TkxDataSkinGridControl::Fields() {
    using R = TkxDataSkinGridControl;
    // As with the list box caption, the second font cannot go through Font(), whose key names are
    // fixed. The fixedfont keys are therefore listed singly and repeat the Tahoma and 13 defaults.
    // Both name and height pairs also appear in RegisterControlRecordClasses, so a change to these
    // fields has to be made there too.
    static const auto f = TkxRecordFields<R>()
                              .Rect("fixedcellrect", &R::FixedCellRect)
                              .Rect("selectcellrect", &R::SelectCellRect)
                              .Rect("focuscellrect", &R::FocusCellRect)
                              .Int("fixedcellleftoffset", &R::FixedCellLeftOffset, 0)
                              .Int("fixedcellrightoffset", &R::FixedCellRightOffset, 0)
                              .Rect("fixedcelltextrect", &R::FixedCellTextRect)
                              .Int("cellleftoffset", &R::CellLeftOffset, 0)
                              .Int("cellrightoffset", &R::CellRightOffset, 0)
                              .Rect("celltextrect", &R::CellTextRect)
                              .Color("linescolor", &R::LinesColor)
                              .Color("bgcolor", &R::BGColor)
                              .Index("bgpictureindex", &R::BGPictureIndex, -1)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("selectfontcolor", &R::SelectFontColor)
                              .Color("focusfontcolor", &R::FocusFontColor)
                              .Str("fixedfontname", &R::FixedFontName, "Tahoma")
                              .Int("fixedfontheight", &R::FixedFontHeight, 13, SkinRange::FontHeight)
                              .Styles("fixedfontstyle", &R::FixedFontStyle)
                              .Color("fixedfontcolor", &R::FixedFontColor)
                              .Bool("cellstretcheffect", &R::CellStretchEffect)
                              .Bool("fixedcellstretcheffect", &R::FixedCellStretchEffect)
                              .Bool("showfocus", &R::ShowFocus);
    return f;
}

// The menu bar item and button entries are strings that read as empty when their key is missing.
// The explicit 0 for the two track mark colours equals the default Color applies by itself.
const TkxRecordFields<TkxDataSkinMainMenuBar>& TkxDataSkinMainMenuBar::Fields() {
    using R = TkxDataSkinMainMenuBar;
    static const auto f = TkxRecordFields<R>()
                              .Rect("itemsrect", &R::ItemsRect)
                              .Str("menubaritem", &R::MenuBarItem)
                              .Str("closebutton", &R::CloseButton)
                              .Str("minbutton", &R::MinButton)
                              .Str("maxbutton", &R::MaxButton)
                              .Str("sysmenubutton", &R::SysMenuButton)
                              .Color("trackmarkcolor", &R::TrackMarkColor, 0)
                              .Color("trackmarkactivecolor", &R::TrackMarkActiveColor, 0)
                              .Bool("stretcheffect", &R::StretchEffect)
                              .Bool("itemtransparent", &R::ItemTransparent);
    return f;
}

// Gives the words for framesplacement as they are spelled in a skin file. Enum takes the table by
// value and its reader and writer each keep a copy, so they do not depend on this static object
// once the field table is built.
const SkinIni::TEnumWords& FramesPlacementWords() {
    static const SkinIni::TEnumWords w{{"fphorizontal", "fpvertical"}, fpHorizontal, fpVertical};
    return w;
}

// Works like FramesPlacementWords, with three words for the kind key of the frame regulator. The
// field is filled by casting the integer from ReadEnum to its enumeration type, so words and
// enumerators have to be changed together.
const SkinIni::TEnumWords& RegulatorKindWords() {
    static const SkinIni::TEnumWords w{{"rkround", "rkhorizontal", "rkvertical"}, rkRound, rkVertical};
    return w;
}

// A framescount that is missing or outside SkinRange::Count already reads as the default 1. The
// hook is a second step, for a number the range lets through that is still too small.
const TkxRecordFields<TkxDataSkinFrameControl>& TkxDataSkinFrameControl::Fields() {
    using R = TkxDataSkinFrameControl;
    static const auto f = TkxRecordFields<R>()
                              .Count("framescount", &R::FramesCount, 1)
                              .Enum("framesplacement", &R::FramesPlacement, FramesPlacementWords())
                              .AfterRead([](R& r) {
                                  // Sets a floor, so the count is at least 1 after reading: 0
                                  // becomes 1, while 5 stays 5. The hook runs before a derived
                                  // class reads its own keys, so such a class can already rely on
                                  // the floor. It does not guard against later assignments to
                                  // FramesCount.
                                  if (r.FramesCount < 1) r.FramesCount = 1;
                              });
    return f;
}

// Lists only the key this class adds; the keys of its base are handled by the base's own table.
const TkxRecordFields<TkxDataSkinFrameRegulator>& TkxDataSkinFrameRegulator::Fields() {
    using R = TkxDataSkinFrameRegulator;
    static const auto f = TkxRecordFields<R>().Enum("kind", &R::Kind, RegulatorKindWords());
    return f;
}

namespace {
// Shorthand for a class with a single font: it passes one pair, the name field and the height
// field. T must have members called FontName and FontHeight, otherwise the call does not compile.
// Classes with two fonts call ChangesFont directly with two pairs.
template <class T> void changesFont(TkxRecordRegistry<TkxDataSkinControl>& r) {
    r.ChangesFont<T>({{&T::FontName, &T::FontHeight}});
}
} // namespace

// Works in two passes over the same registry: first the names, then the font fields. A new control
// class needs a Register line, and if it has a font of its own to be changed, also an entry in the
// second part. The order of the second part matters, while each line of the first stands by
// itself.
void RegisterControlRecordClasses(TkxRecordRegistry<TkxDataSkinControl>& r) {
    r.Register<TkxDataSkinButtonControl>("button");
    r.Register<TkxDataSkinMenuButtonControl>("menubutton");
    r.Register<TkxDataSkinCheckRadioControl>("checkradio");
    r.Register<TkxDataSkinPanelControl>("panel");
    r.Register<TkxDataSkinExPanelControl>("expanel");
    r.Register<TkxDataSkinLabelControl>("label");
    r.Register<TkxDataSkinBitLabelControl>("bitlabel");
    r.Register<TkxDataSkinStdLabelControl>("stdlabel");
    r.Register<TkxDataSkinBevel>("bevel");
    r.Register<TkxDataSkinSplitterControl>("splitter");
    r.Register<TkxDataSkinGaugeControl>("gauge");
    r.Register<TkxDataSkinTrackBarControl>("trackbar");
    r.Register<TkxDataSkinScrollBarControl>("scrollbar");
    r.Register<TkxDataSkinScrollBoxControl>("scrollbox");
    r.Register<TkxDataSkinSlider>("slider");
    r.Register<TkxDataSkinControlBar>("controlbar");
    r.Register<TkxDataSkinTreeView>("treeview");
    r.Register<TkxDataSkinListView>("listview");
    r.Register<TkxDataSkinRichEdit>("richedit");
    r.Register<TkxDataSkinEditControl>("edit");
    r.Register<TkxDataSkinMemoControl>("memo");
    r.Register<TkxDataSkinListBox>("listbox");
    r.Register<TkxDataSkinCheckListBox>("checklistbox");
    r.Register<TkxDataSkinComboBox>("combobox");
    r.Register<TkxDataSkinSpinEditControl>("spinedit");
    r.Register<TkxDataSkinUpDownControl>("updown");
    r.Register<TkxDataSkinTabControl>("tab");
    r.Register<TkxDataSkinGridControl>("grid");
    r.Register<TkxDataSkinMainMenuBar>("mainmenubar");
    r.Register<TkxDataSkinAnimateControl>("animate");
    r.Register<TkxDataSkinSwitchControl>("switch");
    r.Register<TkxDataSkinFrameGauge>("framegauge");
    r.Register<TkxDataSkinFrameRegulator>("frameregulator");

    // GlobalChangeFont takes the first of these kinds a record belongs to.
    changesFont<TkxDataSkinTreeView>(r);
    changesFont<TkxDataSkinListView>(r);
    changesFont<TkxDataSkinRichEdit>(r);
    changesFont<TkxDataSkinTabControl>(r);
    // The grid passes two pairs, so the font of the fixed cells is covered along with that of the
    // normal cells. Since the first matching kind is taken, a class with two pairs has to stand
    // ahead of any listed base class that has only one; otherwise the second font would be passed
    // over.
    r.ChangesFont<TkxDataSkinGridControl>(
        {{&TkxDataSkinGridControl::FontName, &TkxDataSkinGridControl::FontHeight},
         {&TkxDataSkinGridControl::FixedFontName, &TkxDataSkinGridControl::FixedFontHeight}});
    changesFont<TkxDataSkinComboBox>(r);
    // The caption font is the second pair here. The check list box has no entry of its own, so it
    // can only be covered as a kind of some class that is listed, and the same goes for the memo.
    r.ChangesFont<TkxDataSkinListBox>(
        {{&TkxDataSkinListBox::FontName, &TkxDataSkinListBox::FontHeight},
         {&TkxDataSkinListBox::CaptionFontName, &TkxDataSkinListBox::CaptionFontHeight}});
    changesFont<TkxDataSkinSpinEditControl>(r);
    // When adding a class, put it above any class in this list that it derives from, because a
    // base entry met earlier would be taken instead.
    changesFont<TkxDataSkinEditControl>(r);
    changesFont<TkxDataSkinStdLabelControl>(r);
    changesFont<TkxDataSkinLabelControl>(r);
    changesFont<TkxDataSkinGaugeControl>(r);
    changesFont<TkxDataSkinButtonControl>(r);
    changesFont<TkxDataSkinCheckRadioControl>(r);
    changesFont<TkxDataSkinPanelControl>(r);
    // Colour and style are not part of these entries; as everywhere in this list, only a name and
    // a height field are given.
    changesFont<TkxDataSkinExPanelControl>(r);
}

} // namespace kx
