/*
 * Parses the input as INI text, asks for each listed name of each section as integer, boolean and
 * float, then writes one key and takes the lines back out.
 */
#include "FuzzCommon.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"

using namespace kx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        fuzz::TInputStream s(data, size);
        TStringList lines;
        lines.LoadFromStream(s);
        TMemIniFile ini("");
        ini.SetStrings(&lines);
        TStringList sections, values;
        ini.ReadSections(&sections);
        for (Integer i = 0; i < sections.Count(); ++i) {
            ini.ReadSectionValues(sections.Strings(i), &values);
            for (Integer k = 0; k < values.Count(); ++k) {
                String name = values.Names(k);
                ini.ReadInteger(sections.Strings(i), name, 0);
                ini.ReadBool(sections.Strings(i), name, false);
                ini.ReadFloat(sections.Strings(i), name, 0.0);
            }
        }
        // The write goes into a section the input itself named, so input without sections skips it
        // and goes straight to GetStrings.
        if (sections.Count()) ini.WriteString(sections.Strings(0), "k", "v");
        TStringList back;
        ini.GetStrings(&back);
    });
    return 0;
}
