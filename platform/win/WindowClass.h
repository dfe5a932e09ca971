// The one step by which the platform's own windows get their class.
#pragma once

#include "platform/win/Windows.h"

namespace kx {

// Registers Class unless its name stands registered with its procedure
// already. A class of that name with another procedure (left by a reset of
// the window system, or taken by someone else) is replaced, which fails
// while windows of it live. Returns whether the class stands as asked.
BOOL EnsureWindowClass(const WNDCLASS& Class);
// The same for a plain class of the process: no style, cursor or background.
BOOL EnsureWindowClass(const char* ClassName, WNDPROC Proc);

} // namespace kx
