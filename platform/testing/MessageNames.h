// Readable names of window messages, for test failure output.
#pragma once

#include "platform/rtl/Types.h"

namespace kx::test {

// "WM_LBUTTONDOWN"; unknown numbers as "WM_USER+5", "WM_APP+1" or "0xB00B".
String MessageName(UINT msg);
// Adds or replaces a name (the class library's CM_ and CN_ messages,
// registered messages).
void RegisterMessageName(UINT msg, const String& name);

} // namespace kx::test
