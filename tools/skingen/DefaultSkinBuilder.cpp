/*
 * Paints the light and the dark skin with the same steps and writes each in two forms. buildSkin
 * clears the skin data, picks the palette and lets the Add functions fill it through one
 * TSkinBuilder; only the palette and the frame differ between the skins. WriteDefaultSkin then
 * stores each as a folder and as a .skn file.
 */
#include "tools/skingen/DefaultSkinBuilder.h"

#include "platform/rtl/SysUtils.h"
#include "skindata/SkinData.h"
#include "tools/skingen/SkinBuilder.h"
#include "tools/skingen/SkinPalette.h"

namespace kx::skingen {

void AddColors(TSkinBuilder& B) {
    using namespace palette;
    TkxSkinColors& c = *B.SD().FSkinColors;
    c.FcBtnFace = ToColor(Face);
    c.FcBtnText = ToColor(Text);
    c.FcWindow = ToColor(Window);
    c.FcWindowText = ToColor(Text);
    c.FcHighLight = ToColor(Accent);
    c.FcHighLightText = ToColor(TextOnAccent);
    c.FcBtnHighLight = ToColor(Window);
    c.FcBtnShadow = ToColor(Border);
    c.Fc3DLight = ToColor(BorderLight);
    c.Fc3DDkShadow = ToColor(Glyph);
}

namespace {

void buildSkin(TkxSkinData& ASkinData, const TPalette& Palette, bool Dark) {
    ASkinData.ClearAll();
    // The palette must be chosen before the Add calls: AddColors takes its colours from the
    // palette namespace, not from a parameter.
    UsePalette(Palette);
    TSkinBuilder b(ASkinData);
    AddColors(b);
    AddFrame(b, Dark ? DarkFrame() : LightFrame());
    AddButtons(b);
    AddControls(b);
    AddSlider(b);
    AddExControls(b);
    // Nothing was loaded, so the flag is set by hand.
    ASkinData.Empty = false;
}

void writeSkin(const String& Dir, const String& Name, TkxSkinData& SD) {
    ForceDirectories(Dir + Name);
    SD.StoreToDisk(Dir + Name + "/skin.ini");
    SD.SaveToCompressedFile(Dir + Name + ".skn");
}

} // namespace

void BuildDefaultSkin(TkxSkinData& ASkinData) {
    buildSkin(ASkinData, LightPalette(), false);
    ASkinData.SkinName = "Light";
    ASkinData.SkinAuthor = "kxskin";
    ASkinData.SkinComments = "The library's built-in light skin.";
}

void BuildDarkSkin(TkxSkinData& ASkinData) {
    buildSkin(ASkinData, DarkPalette(), true);
    ASkinData.SkinName = "Dark";
    ASkinData.SkinAuthor = "kxskin";
    ASkinData.SkinComments = "The library's built-in dark skin.";
}

void WriteDefaultSkin(const String& OutDir) {
    const String dir = IncludeTrailingPathDelimiter(OutDir);
    TkxSkinData sd(nullptr);
    BuildDefaultSkin(sd);
    writeSkin(dir, "default", sd);
    // The same object serves again, since buildSkin clears it first.
    BuildDarkSkin(sd);
    writeSkin(dir, "dark", sd);
}

} // namespace kx::skingen
