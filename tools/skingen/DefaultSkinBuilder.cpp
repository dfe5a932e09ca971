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

void BuildDefaultSkin(TkxSkinData& ASkinData) {
    ASkinData.ClearAll();
    ASkinData.SkinName = "Light";
    ASkinData.SkinAuthor = "kxskin";
    ASkinData.SkinComments = "The library's built-in light skin.";
    TSkinBuilder b(ASkinData);
    AddColors(b);
    AddFrame(b);
    AddButtons(b);
    AddControls(b);
    AddSlider(b);
    ASkinData.Empty = false;
}

void WriteDefaultSkin(const String& OutDir) {
    String dir = IncludeTrailingPathDelimiter(OutDir);
    ForceDirectories(dir + "default");
    TkxSkinData sd(nullptr);
    BuildDefaultSkin(sd);
    sd.StoreToDisk(dir + "default/skin.ini");
    sd.SaveToCompressedFile(dir + "default.skn");
}

} // namespace kx::skingen
