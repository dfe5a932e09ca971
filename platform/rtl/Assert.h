// KX_ASSERT: a check of the code's own logic, a condition that only a
// programming error can break. Outside input never reaches one: a damaged
// skin, stream or picture gets its error or its fallback instead. A debug
// build stops at a broken condition with its text, file and line; a release
// build compiles the check away without evaluating it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace kx {

[[noreturn]] inline void AssertionFailed(const char* Condition, const char* File, int Line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", File, Line, Condition);
    std::abort();
}

} // namespace kx

#ifdef NDEBUG
#define KX_ASSERT(Condition) ((void)sizeof((Condition) ? 1 : 0))
#else
#define KX_ASSERT(Condition) ((Condition) ? (void)0 : ::kx::AssertionFailed(#Condition, __FILE__, __LINE__))
#endif
