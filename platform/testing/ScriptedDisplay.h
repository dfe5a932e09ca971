// A presenter standing for a display with a user at it: whenever the
// application waits for input, Answer looks at the windows and feeds input
// through the Desktop entry points (never pumping itself), and says whether
// it did. The forms are then on a display, so what only a display shows (the
// message box of an exception) shows, and a modal loop gets its answer.
#pragma once

#include <functional>
#include <utility>

#include "platform/display/Presenter.h"

namespace kx::test {

class TScriptedDisplay final : public TPresenter {
public:
    explicit TScriptedDisplay(std::function<bool()> answer) : answer_(std::move(answer)) {}
    void Present(const TSurface&, const std::vector<TRect>&) override {}
    // Nothing fed: nothing can come, and the wait fails as a headless one does.
    bool WaitForEvents(uint32_t) override { return answer_ && answer_(); }

private:
    std::function<bool()> answer_;
};

} // namespace kx::test
