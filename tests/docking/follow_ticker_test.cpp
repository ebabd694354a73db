// A docked chart window keeps its place against the ticker when the window system, not the
// program, moves the ticker.
#include <QWidget>
#include <QWindow>

#include "charts/charts.h"
#include "docking/show_contents.h"
#include "support/ticker_fixture.h"
#include "support/wait_until.h"
#include "ticker/ticker.h"

namespace {

class FollowTickerTest : public TickerTest {
protected:
    // The ticker's Shade strip at 200,200 px with the chart window docked under it.
    Ticker& ShownDocked() {
        StoreSetting("Height", "Shade");
        StoreSetting("Left", "3000");
        StoreSetting("Top", "3000");
        Ticker& ticker = ShowTicker();
        Charts& charts = program().charts();
        charts.Show();
        charts.Move(3000, 3210);
        program().showContents.Docked = true;
        return ticker;
    }
    // As a window manager does: the window's corner goes to x, y pixels.
    static void SystemMoves(const Form& form, int x, int y) {
        form.Controls().front()->Widget()->window()->windowHandle()->setFramePosition({x, y});
    }
    bool At(const Form& form, float left, float top) {
        return form.Left() == left && form.Top() == top;
    }
    static constexpr int kDeadlineMs = 10000;
};

TEST_F(FollowTickerTest, OnlyADockedChartWindowComesAlong) {
    for (bool docked : {true, false}) {
        SCOPED_TRACE(docked ? "docked" : "not docked");
        Ticker& ticker = ShownDocked();
        Charts& charts = program().charts();
        program().showContents.Docked = docked;

        SystemMoves(ticker, 300, 240);
        // A chart window that follows does so as the ticker's report comes in.
        ASSERT_TRUE(WaitUntil([&] { return At(ticker, 4500, 3600); }, kDeadlineMs));
        if (docked) {
            EXPECT_TRUE(At(charts, 4500, 3810)) << charts.Left() << "," << charts.Top();
        } else {
            EXPECT_TRUE(At(charts, 3000, 3210)) << charts.Left() << "," << charts.Top();
        }
    }
}

}  // namespace
