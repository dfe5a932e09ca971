#include "tools/demo/Skin.h"

namespace kx::demo {

bool UseSkin(const String&, String& Message) {
    Message = "skins are not available in this build; showing the built-in look";
    return false;
}

} // namespace kx::demo
