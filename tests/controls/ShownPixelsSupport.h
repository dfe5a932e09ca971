// What a control shows on the screen, row by row, and where two such
// pictures differ.
#pragma once

#include <algorithm>
#include <vector>

#include "RangeTestSupport.h"

namespace kx::test {

struct TShown {
    Integer W = 0, H = 0;
    std::vector<COLORREF> P;
    Integer Count(COLORREF c) const { return Integer(std::count(P.begin(), P.end(), c)); }
    COLORREF At(Integer x, Integer y) const { return P[size_t(y * W + x)]; }
};

class ShownFixture : public RangeFixture {
protected:
    static TShown Shown(TControl* c) {
        const TSnapshot s = SnapshotScreen();
        // The control may stand in another control in the form.
        const TPoint o = c->ClientToScreen(Point(0, 0));
        TShown r{c->Width(), c->Height(), {}};
        for (Integer y = 0; y < r.H; ++y)
            for (Integer x = 0; x < r.W; ++x) r.P.push_back(s.ColorAt(o.X + x, o.Y + y));
        return r;
    }
    // The pixels in which two pictures differ, one message for the first.
    static Integer Differences(const TShown& a, const TShown& b) {
        if (a.W != b.W || a.H != b.H) {
            ADD_FAILURE() << "sizes " << a.W << "x" << a.H << " and " << b.W << "x" << b.H;
            return -1;
        }
        Integer n = 0;
        for (size_t i = 0; i < a.P.size(); ++i)
            if (a.P[i] != b.P[i] && n++ == 0)
                ADD_FAILURE() << "first at " << Integer(i) % a.W << "," << Integer(i) / a.W << ": " << std::hex
                              << a.P[i] << " against " << b.P[i];
        return n;
    }
};

} // namespace kx::test
