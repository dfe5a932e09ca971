// A clean desktop for one test: the window system reset, the manual clock at
// 0, the headless presenter and the compositor installed, the pointer at
// (0, 0). Resets again when it goes, so no window outlives the test.
#pragma once

namespace kx::test {

class TTestDesktop {
public:
    TTestDesktop();
    ~TTestDesktop();
    TTestDesktop(const TTestDesktop&) = delete;
    TTestDesktop& operator=(const TTestDesktop&) = delete;
};

} // namespace kx::test
