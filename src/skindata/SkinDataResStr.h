// The skin's localisable texts: NAME=Value lines with a font character set.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"

namespace kx {

class TkxResourceStrData : public TComponent {
public:
    explicit TkxResourceStrData(TComponent* AOwner);
    ~TkxResourceStrData() override;

    // Appends the default lines.
    void Init();
    // The text after the first "=" of the first line whose name matches
    // without regard to case; empty when none does.
    String GetResStr(const String& ResName) const;

    TStrings* ResStrings() const { return FResStrs.get(); }
    void SetResStrings(TStrings* Value);
    TFontCharset CharSet() const { return FCharSet; }
    void SetCharSet(TFontCharset Value) { FCharSet = Value; }

    std::unique_ptr<TStringList> FResStrs;

private:
    TFontCharset FCharSet = 1;
};

// The default lines, in order (131 of them).
const std::vector<String>& DefaultResStrLines();

} // namespace kx
