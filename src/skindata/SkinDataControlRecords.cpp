/*
 * Builds the tables that tie text keys to the data members of a skin's control records. Each
 * Fields function keeps its table in a local static: the first call runs the chain of field calls,
 * later calls return the same object, and C++ makes that first build thread-safe. Building on
 * first use also frees the tables from the order in which source files initialise their globals.
 * The call used for a key, such as Rect, Color or Index, sets its kind. Records share no table, so
 * a key spelled alike in two of them is two separate entries.
 */
#include "skindata/SkinDataRecordsAll.h"

namespace kx {

// The write order differs from the order of the chain: downfontcolor comes before
// disabledfontcolor there, and glowlayeroffsetright before glowlayeroffsettop. It repeats the keys
// as plain strings, which the compiler cannot compare with the chain, so a renamed key has to be
// changed in both places. The single Font call stands for four keys, which the write order names
// one by one from fontname to fontcolor.
const TkxRecordFields<TkxDataSkinButtonControl>& TkxDataSkinButtonControl::Fields() {
    using R = TkxDataSkinButtonControl;
    // Declared with plain auto so that the table is held by value. The TkxRecordFields temporary
    // that starts the chain ends with this statement, and a reference into it would not outlive
    // the first call. The two glow picture indexes are given -1, which names no picture, because
    // positions among the skin's pictures start at 0; CreateAlphaImage returns null for such an
    // index.
    static const auto f = TkxRecordFields<R>()
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Color("disabledfontcolor", &R::DisabledFontColor)
                              .Color("downfontcolor", &R::DownFontColor)
                              .Bool("morphing", &R::Morphing)
                              .Morph("morphkind", &R::MorphKind)
                              .Rect("activeskinrect", &R::ActiveSkinRect)
                              .Rect("downskinrect", &R::DownSkinRect)
                              .Rect("focusedskinrect", &R::FocusedSkinRect)
                              .Rect("disabledskinrect", &R::DisabledSkinRect)
                              .Rect("animateskinrect", &R::AnimateSkinRect)
                              .Count("framecount", &R::FrameCount, 0)
                              .Interval("animateinterval", &R::AnimateInterval, 25)
                              .Bool("showfocus", &R::ShowFocus)
                              .Rect("menumarkerflatrect", &R::MenuMarkerFlatRect)
                              .Rect("menumarkerrect", &R::MenuMarkerRect)
                              .Rect("menumarkeractiverect", &R::MenuMarkerActiveRect)
                              .Rect("menumarkerdownrect", &R::MenuMarkerDownRect)
                              .Color("menumarkertransparentcolor", &R::MenuMarkerTransparentColor)
                              .Index("glowlayerpictureindex", &R::GlowLayerPictureIndex, -1)
                              .Index("glowlayermaskpictureindex", &R::GlowLayerMaskPictureIndex, -1)
                              .Int("glowlayeroffsetleft", &R::GlowLayerOffsetLeft, 0)
                              .Int("glowlayeroffsettop", &R::GlowLayerOffsetTop, 0)
                              .Int("glowlayeroffsetright", &R::GlowLayerOffsetRight, 0)
                              .Int("glowlayeroffsetbottom", &R::GlowLayerOffsetBottom, 0)
                              .Int("glowlayershowoffsetx", &R::GlowLayerShowOffsetX, 0)
                              .Int("glowlayershowoffsety", &R::GlowLayerShowOffsetY, 0)
                              .Alpha("glowlayeralphablendvalue", &R::GlowLayerAlphaBlendValue, 255)
                              .WriteOrder({"fontname",
                                           "fontheight",
                                           "fontstyle",
                                           "fontcolor",
                                           "activefontcolor",
                                           "downfontcolor",
                                           "disabledfontcolor",
                                           "morphing",
                                           "morphkind",
                                           "activeskinrect",
                                           "downskinrect",
                                           "focusedskinrect",
                                           "disabledskinrect",
                                           "animateskinrect",
                                           "framecount",
                                           "animateinterval",
                                           "showfocus",
                                           "menumarkerflatrect",
                                           "menumarkerrect",
                                           "menumarkeractiverect",
                                           "menumarkerdownrect",
                                           "menumarkertransparentcolor",
                                           "glowlayerpictureindex",
                                           "glowlayermaskpictureindex",
                                           "glowlayeroffsetleft",
                                           "glowlayeroffsetright",
                                           "glowlayeroffsettop"});
    return f;
}

// Lists the one key that belongs to this table. The keys of the button table above are not
// repeated here, so code that wants them has to go to that table.
const TkxRecordFields<TkxDataSkinMenuButtonControl>& TkxDataSkinMenuButtonControl::Fields() {
    using R = TkxDataSkinMenuButtonControl;
    static const auto f = TkxRecordFields<R>().Rect("trackbuttonrect", &R::TrackButtonRect);
    return f;
}

// The keys for the disabled state begin with "unenabled" here, while the button table says
// "disabled"; the two spellings are not interchangeable. The check images come as checked and
// unchecked rectangles in a plain, an active and an unenabled form, and the grayed image as a
// plain and an active one. These keys differ by a few letters and go through the same Rect call,
// so a swapped member pointer would still compile.
const TkxRecordFields<TkxDataSkinCheckRadioControl>& TkxDataSkinCheckRadioControl::Fields() {
    using R = TkxDataSkinCheckRadioControl;
    static const auto f = TkxRecordFields<R>()
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Color("unenabledfontcolor", &R::UnEnabledFontColor)
                              .Color("framefontcolor", &R::FrameFontColor)
                              .Bool("morphing", &R::Morphing)
                              .Morph("morphkind", &R::MorphKind)
                              .Rect("activeskinrect", &R::ActiveSkinRect)
                              .Rect("checkimagearea", &R::CheckImageArea)
                              .Rect("textarea", &R::TextArea)
                              .Rect("checkimagerect", &R::CheckImageRect)
                              .Rect("uncheckimagerect", &R::UnCheckImageRect)
                              .Rect("activecheckimagerect", &R::ActiveCheckImageRect)
                              .Rect("activeuncheckimagerect", &R::ActiveUnCheckImageRect)
                              .Rect("unenabledcheckimagerect", &R::UnEnabledCheckImageRect)
                              .Rect("unenableduncheckimagerect", &R::UnEnabledUnCheckImageRect)
                              .Rect("grayedcheckimagerect", &R::GrayedCheckImageRect)
                              .Rect("activegrayedcheckimagerect", &R::ActiveGrayedCheckImageRect);
    return f;
}

// Background index -1 stands for no picture, while 0 is already the first of the skin's additional
// pictures, so a test for a background must not treat 0 as absent. The keys checkimagerect and
// uncheckimagerect are spelled as in the check and radio table but are tied to this record's own
// members.
const TkxRecordFields<TkxDataSkinPanelControl>& TkxDataSkinPanelControl::Fields() {
    using R = TkxDataSkinPanelControl;
    static const auto f = TkxRecordFields<R>()
                              .Index("bgpictureindex", &R::BGPictureIndex, -1)
                              .Rect("captionrect", &R::CaptionRect)
                              .Align("alignment", &R::Alignment)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Rect("checkimagerect", &R::CheckImageRect)
                              .Rect("uncheckimagerect", &R::UnCheckImageRect)
                              .Rect("markframerect", &R::MarkFrameRect)
                              .Rect("framerect", &R::FrameRect)
                              .Rect("frametextrect", &R::FrameTextRect)
                              .Int("frameleftoffset", &R::FrameLeftOffset, 0)
                              .Int("framerightoffset", &R::FrameRightOffset, 0)
                              .Rect("gripperrect", &R::GripperRect)
                              .Bool("grippertransparent", &R::GripperTransparent)
                              .Color("grippertransparentcolor", &R::GripperTransparentColor);
    return f;
}

// The fifteen button rectangles are five groups of three: close, hroll, hrestore, vroll and
// vrestore, each with a plain, an active and a down key. The direction letter stands in front for
// the buttons, as in hrollbuttonrect, but after "roll" for the skin and caption rectangles, as in
// rollhskinrect. When adding or moving an entry, check the H or V in both the key and the member,
// since a mix-up compiles. One transparency flag and one colour serve the buttons together, not
// each group apart.
const TkxRecordFields<TkxDataSkinExPanelControl>& TkxDataSkinExPanelControl::Fields() {
    using R = TkxDataSkinExPanelControl;
    static const auto f = TkxRecordFields<R>()
                              .Rect("rollhskinrect", &R::RollHSkinRect)
                              .Rect("rollvskinrect", &R::RollVSkinRect)
                              .Int("rollleftoffset", &R::RollLeftOffset, 0)
                              .Int("rollrightoffset", &R::RollRightOffset, 0)
                              .Int("rolltopoffset", &R::RollTopOffset, 0)
                              .Int("rollbottomoffset", &R::RollBottomOffset, 0)
                              .Rect("rollvcaptionrect", &R::RollVCaptionRect)
                              .Rect("rollhcaptionrect", &R::RollHCaptionRect)
                              .Rect("closebuttonrect", &R::CloseButtonRect)
                              .Rect("closebuttonactiverect", &R::CloseButtonActiveRect)
                              .Rect("closebuttondownrect", &R::CloseButtonDownRect)
                              .Rect("hrollbuttonrect", &R::HRollButtonRect)
                              .Rect("hrollbuttonactiverect", &R::HRollButtonActiveRect)
                              .Rect("hrollbuttondownrect", &R::HRollButtonDownRect)
                              .Rect("hrestorebuttonrect", &R::HRestoreButtonRect)
                              .Rect("hrestorebuttonactiverect", &R::HRestoreButtonActiveRect)
                              .Rect("hrestorebuttondownrect", &R::HRestoreButtonDownRect)
                              .Rect("vrollbuttonrect", &R::VRollButtonRect)
                              .Rect("vrollbuttonactiverect", &R::VRollButtonActiveRect)
                              .Rect("vrollbuttondownrect", &R::VRollButtonDownRect)
                              .Rect("vrestorebuttonrect", &R::VRestoreButtonRect)
                              .Rect("vrestorebuttonactiverect", &R::VRestoreButtonActiveRect)
                              .Rect("vrestorebuttondownrect", &R::VRestoreButtonDownRect)
                              .Rect("captionrect", &R::CaptionRect)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Bool("buttonstransparent", &R::ButtonsTransparent)
                              .Color("buttonstransparentcolor", &R::ButtonsTransparentColor);
    return f;
}

// The table holds nothing but the font, so this record has no rectangle, colour state or picture
// index of its own to look up here.
const TkxRecordFields<TkxDataSkinLabelControl>& TkxDataSkinLabelControl::Fields() {
    using R = TkxDataSkinLabelControl;
    static const auto f = TkxRecordFields<R>()
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor);
    return f;
}

// The only record here with a key read as Lines, the symbols, and with no font, as its text is
// made of picture parts. Symbol width and height are given 0, so code that divides by either one
// has to allow for 0 first.
const TkxRecordFields<TkxDataSkinBitLabelControl>& TkxDataSkinBitLabelControl::Fields() {
    using R = TkxDataSkinBitLabelControl;
    static const auto f = TkxRecordFields<R>()
                              .Rect("skintextrect", &R::SkinTextRect)
                              .Size("symbolwidth", &R::SymbolWidth, 0)
                              .Size("symbolheight", &R::SymbolHeight, 0)
                              .Lines("symbols", &R::Symbols);
    return f;
}

// Differs from the plain label table by one key. Its activefontcolor is also the only Color entry
// in these tables that passes a value of its own after the member, 0xFF0000; the others leave that
// argument out.
const TkxRecordFields<TkxDataSkinStdLabelControl>& TkxDataSkinStdLabelControl::Fields() {
    using R = TkxDataSkinStdLabelControl;
    static const auto f = TkxRecordFields<R>()
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor, 0xFF0000);
    return f;
}

// Two colours are the whole table: a bevel takes no rectangle and no picture index from it.
const TkxRecordFields<TkxDataSkinBevel>& TkxDataSkinBevel::Fields() {
    using R = TkxDataSkinBevel;
    static const auto f =
        TkxRecordFields<R>().Color("lightcolor", &R::LightColor).Color("darkcolor", &R::DarkColor);
    return f;
}

// These three gripper keys are spelled as the last three of the panel table. They are declared
// again because each table points to the members of its own record, so a change to one does not
// reach the other.
const TkxRecordFields<TkxDataSkinSplitterControl>& TkxDataSkinSplitterControl::Fields() {
    using R = TkxDataSkinSplitterControl;
    static const auto f = TkxRecordFields<R>()
                              .Rect("gripperrect", &R::GripperRect)
                              .Bool("grippertransparent", &R::GripperTransparent)
                              .Color("grippertransparentcolor", &R::GripperTransparentColor);
    return f;
}

// Two animations stand side by side, with keys starting "animation" and "progressanimation", each
// having a rectangle, a frame count and a timer interval. The begin and end offsets of the
// animation belong to the first group alone. Counts and intervals are given 0, unlike the button's
// animateinterval with 25, so code that divides by a frame count or starts a timer has to allow
// for 0. One vertical flag sets the direction for the whole record.
const TkxRecordFields<TkxDataSkinGaugeControl>& TkxDataSkinGaugeControl::Fields() {
    using R = TkxDataSkinGaugeControl;
    static const auto f = TkxRecordFields<R>()
                              .Rect("progressarea", &R::ProgressArea)
                              .Rect("progressrect", &R::ProgressRect)
                              .Int("beginoffset", &R::BeginOffset, 0)
                              .Int("endoffset", &R::EndOffset, 0)
                              .Bool("vertical", &R::Vertical)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Bool("progresstransparent", &R::ProgressTransparent)
                              .Color("progresstransparentcolor", &R::ProgressTransparentColor)
                              .Bool("progressstretch", &R::ProgressStretch)
                              .Rect("animationskinrect", &R::AnimationSkinRect)
                              .Count("animationcountframes", &R::AnimationCountFrames, 0)
                              .Interval("animationtimerinterval", &R::AnimationTimerInterval, 0)
                              .Rect("progressanimationskinrect", &R::ProgressAnimationSkinRect)
                              .Count("progressanimationcountframes", &R::ProgressAnimationCountFrames, 0)
                              .Interval("progressanimationtimerinterval", &R::ProgressAnimationTimerInterval, 0)
                              .Int("animationbeginoffset", &R::AnimationBeginOffset, 0)
                              .Int("animationendoffset", &R::AnimationEndOffset, 0);
    return f;
}

// One set of rectangles serves both directions, and the vertical flag tells which one the record
// describes. The moving part is called a button here, while the scroll bar table speaks of a
// thumb, so its keys cannot be taken over from there.
const TkxRecordFields<TkxDataSkinTrackBarControl>& TkxDataSkinTrackBarControl::Fields() {
    using R = TkxDataSkinTrackBarControl;
    static const auto f = TkxRecordFields<R>()
                              .Rect("activeskinrect", &R::ActiveSkinRect)
                              .Rect("trackarea", &R::TrackArea)
                              .Rect("buttonrect", &R::ButtonRect)
                              .Rect("activebuttonrect", &R::ActiveButtonRect)
                              .Bool("vertical", &R::Vertical)
                              .Bool("buttontransparent", &R::ButtonTransparent)
                              .Color("buttontransparentcolor", &R::ButtonTransparentColor);
    return f;
}

// The word "down" has two meanings in these keys. At the front of a longer name it is the pressed
// state, and before "button" it is the down button. So downbuttonrect is the down button at rest,
// downupbuttonrect the up button pressed and downdownbuttonrect the down button pressed. Thumb and
// glyph follow the same plain, active and down pattern, and each has its own transparency flag and
// colour. The two minimum sizes are given 0.
const TkxRecordFields<TkxDataSkinScrollBarControl>& TkxDataSkinScrollBarControl::Fields() {
    using R = TkxDataSkinScrollBarControl;
    static const auto f = TkxRecordFields<R>()
                              .Rect("trackarea", &R::TrackArea)
                              .Rect("upbuttonrect", &R::UpButtonRect)
                              .Rect("activeupbuttonrect", &R::ActiveUpButtonRect)
                              .Rect("downupbuttonrect", &R::DownUpButtonRect)
                              .Rect("downbuttonrect", &R::DownButtonRect)
                              .Rect("activedownbuttonrect", &R::ActiveDownButtonRect)
                              .Rect("downdownbuttonrect", &R::DownDownButtonRect)
                              .Rect("thumbrect", &R::ThumbRect)
                              .Rect("activethumbrect", &R::ActiveThumbRect)
                              .Rect("downthumbrect", &R::DownThumbRect)
                              .Int("thumboffset1", &R::ThumbOffset1, 0)
                              .Int("thumboffset2", &R::ThumbOffset2, 0)
                              .Bool("thumbtransparent", &R::ThumbTransparent)
                              .Color("thumbtransparentcolor", &R::ThumbTransparentColor)
                              .Bool("thumbstretcheffect", &R::ThumbStretchEffect)
                              .Size("thumbminsize", &R::ThumbMinSize, 0)
                              .Size("thumbminpagesize", &R::ThumbMinPageSize, 0)
                              .Rect("glyphrect", &R::GlyphRect)
                              .Rect("activeglyphrect", &R::ActiveGlyphRect)
                              .Rect("downglyphrect", &R::DownGlyphRect)
                              .Bool("glyphtransparent", &R::GlyphTransparent)
                              .Color("glyphtransparentcolor", &R::GlyphTransparentColor);
    return f;
}

// The background index is the only key, given -1 as in the panel table, so that it names no
// picture unless the record sets one.
const TkxRecordFields<TkxDataSkinScrollBoxControl>& TkxDataSkinScrollBoxControl::Fields() {
    using R = TkxDataSkinScrollBoxControl;
    static const auto f = TkxRecordFields<R>().Index("bgpictureindex", &R::BGPictureIndex, -1);
    return f;
}

// Unlike the track bar, this record has no vertical flag; it carries a ruler and a thumb rectangle
// for each direction, and the code that uses it chooses between the H and V pair.
const TkxRecordFields<TkxDataSkinSlider>& TkxDataSkinSlider::Fields() {
    using R = TkxDataSkinSlider;
    static const auto f = TkxRecordFields<R>()
                              .Color("bgcolor", &R::BGColor)
                              .Rect("hrulerrect", &R::HRulerRect)
                              .Rect("hthumbrect", &R::HThumbRect)
                              .Rect("vrulerrect", &R::VRulerRect)
                              .Rect("vthumbrect", &R::VThumbRect)
                              .Size("edgesize", &R::EdgeSize, 0)
                              .Color("pointscolor", &R::PointsColor);
    return f;
}

// The item offsets are given 3, while the grip offsets are given 0. In the write order
// itemstretcheffect moves behind itemoffset1 and itemoffset2, although the chain has it before
// them. Item and grip each have a transparency flag with a colour of their own, so one can be
// transparent without the other.
const TkxRecordFields<TkxDataSkinControlBar>& TkxDataSkinControlBar::Fields() {
    using R = TkxDataSkinControlBar;
    static const auto f =
        TkxRecordFields<R>()
            .Rect("itemrect", &R::ItemRect)
            .Index("bgpictureindex", &R::BGPictureIndex, -1)
            .Rect("hgriprect", &R::HGripRect)
            .Rect("vgriprect", &R::VGripRect)
            .Int("gripoffset1", &R::GripOffset1, 0)
            .Int("gripoffset2", &R::GripOffset2, 0)
            .Bool("itemstretcheffect", &R::ItemStretchEffect)
            .Int("itemoffset1", &R::ItemOffset1, 3)
            .Int("itemoffset2", &R::ItemOffset2, 3)
            .Bool("itemtransparent", &R::ItemTransparent)
            .Color("itemtransparentcolor", &R::ItemTransparentColor)
            .Bool("griptransparent", &R::GripTransparent)
            .Color("griptransparentcolor", &R::GripTransparentColor)
            .WriteOrder({"itemrect", "bgpictureindex", "hgriprect", "vgriprect", "gripoffset1", "gripoffset2",
                         "itemoffset1", "itemoffset2", "itemstretcheffect"});
    return f;
}

namespace {
// Tree view, list view and rich edit: a font and a background colour.
template <class R> TkxRecordFields<R> fontAndBackground() {
    // Returned by value, since the table it starts from is a temporary of this function. R must
    // have the four font members and BGColor, open to code outside the class; a record without one
    // of them fails to compile at its own Fields function.
    return TkxRecordFields<R>()
        .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
        .Color("bgcolor", &R::BGColor);
}
} // namespace

const TkxRecordFields<TkxDataSkinTreeView>& TkxDataSkinTreeView::Fields() {
    using R = TkxDataSkinTreeView;
    // The shared part comes first and the two expand image rectangles are added to this record's
    // copy, so the list view and rich edit tables do not gain them.
    static const auto f = fontAndBackground<R>()
                              .Rect("expandimagerect", &R::ExpandImageRect)
                              .Rect("noexpandimagerect", &R::NoExpandImageRect);
    return f;
}

const TkxRecordFields<TkxDataSkinListView>& TkxDataSkinListView::Fields() {
    // Needs nothing beyond the shared part, but stays a table of its own, because its member
    // pointers are those of the list view record.
    static const auto f = fontAndBackground<TkxDataSkinListView>();
    return f;
}

const TkxRecordFields<TkxDataSkinRichEdit>& TkxDataSkinRichEdit::Fields() {
    // Has the same keys as the list view table. A key that just one of the two needs belongs in
    // the chain here or there, not in fontAndBackground, which would add it to the tree view as
    // well.
    static const auto f = fontAndBackground<TkxDataSkinRichEdit>();
    return f;
}

} // namespace kx
