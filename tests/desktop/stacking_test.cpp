#include <QWidget>

#include "charts/charts.h"
#include "support/desktop_fixture.h"
#include "support/mouse_events.h"
#include "support/wait_until.h"
#include "ticker/program.h"
#include "ticker/ticker.h"

namespace {

constexpr int kWaitMs = 5000;

class StackingTest : public DesktopTest {
protected:
    void ChooseAlwaysOnTop(Ticker& ticker) {
        desktop.menuChoices = {"AlwaysOnTopMenuItem"};
        Click(ticker.picOptions.Widget());
    }
    bool HoldsState(uint32_t window, const char* state) {
        return x().Holds(window, "_NET_WM_STATE", state);
    }
    // A window a user opens later (a terminal, a browser) and goes to.
    std::unique_ptr<QWidget> OrdinaryWindow() {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle("Ordinary");
        window->setGeometry(0, 0, 800, 600);
        window->show();
        return window;
    }
    // Goes to the window through the task bar, and waits until the manager has done so.
    [[nodiscard]] bool GoTo(uint32_t window) {
        if (!WaitUntil([&] { return x().Managed(window); }, kWaitMs)) return false;
        x().ActivateFromTaskBar(window);
        return WaitUntil([&] { return x().ActiveWindow() == window; }, kWaitMs);
    }
};

// "Always On Top" restacks the ticker's own window: the window manager never sees it go
// and a new one come.
TEST_P(StackingTest, AlwaysOnTopKeepsTheTickersWindow) {
    Ticker& ticker = ShowTicker();
    const uint32_t window = XId(ticker);
    ASSERT_TRUE(ticker.Topmost());
    // Qt writes the state itself while the window is not yet mapped; a change is for the
    // manager only once it has taken the window on.
    if (GetParam()) {
        ASSERT_TRUE(WaitUntil([&] { return x().Managed(window); }, kWaitMs));
        ASSERT_TRUE(HoldsState(window, "_NET_WM_STATE_ABOVE"));
    }

    ChooseAlwaysOnTop(ticker);
    ASSERT_FALSE(ticker.Topmost());
    EXPECT_EQ(XId(ticker), window);
    if (GetParam()) {
        EXPECT_TRUE(WaitUntil([&] { return !HoldsState(window, "_NET_WM_STATE_ABOVE"); }, kWaitMs));
    }

    ChooseAlwaysOnTop(ticker);
    ASSERT_TRUE(ticker.Topmost());
    EXPECT_EQ(XId(ticker), window);
    EXPECT_TRUE(TopLevel(ticker)->isVisible());
    if (GetParam()) {
        EXPECT_TRUE(WaitUntil([&] { return HoldsState(window, "_NET_WM_STATE_ABOVE"); }, kWaitMs));
    }
}

// The chart window asks to stay out of the task list, and keeps the stacking it took at
// its load when the ticker's changes.
TEST_P(StackingTest, TheChartWindowStaysOutOfTheTaskListAndOnTopByItself) {
    Ticker& ticker = ShowTicker();
    Click(ticker.picChart.Widget());
    Charts& charts = program().charts();
    ASSERT_TRUE(charts.Visible());
    const uint32_t chart = XId(charts);
    EXPECT_TRUE(WaitUntil([&] { return HoldsState(chart, "_NET_WM_STATE_SKIP_TASKBAR"); }, kWaitMs));
    if (!GetParam()) return;  // without a manager nothing keeps a window on top

    ASSERT_TRUE(WaitUntil([&] { return x().Managed(XId(ticker)); }, kWaitMs));
    ChooseAlwaysOnTop(ticker);
    auto ordinary = OrdinaryWindow();
    const uint32_t other = uint32_t(ordinary->winId());
    ASSERT_TRUE(GoTo(other));
    EXPECT_TRUE(x().Above(other, XId(ticker))) << "the ticker, no longer on top, stays above";
    EXPECT_TRUE(x().Above(chart, other)) << "the chart window dropped under another window";
    // The user goes to the ticker, then back to the other window.
    ASSERT_TRUE(GoTo(XId(ticker)));
    ASSERT_TRUE(GoTo(other));
    EXPECT_TRUE(x().Above(chart, other)) << "the chart window dropped with the ticker";
    EXPECT_TRUE(HoldsState(chart, "_NET_WM_STATE_ABOVE"));
}

VESK_ON_EVERY_DESK(StackingTest);

}  // namespace
