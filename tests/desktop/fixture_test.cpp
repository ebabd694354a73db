#include <QWidget>

#include "support/desktop_fixture.h"
#include "support/wait_until.h"
#include "ticker/ticker.h"

namespace {

using DesktopFixtureTest = DesktopTest;

// The fixture itself: the ticker shows as a real X window under each manager.
TEST_P(DesktopFixtureTest, TheTickerIsARealWindow) {
    Ticker& ticker = ShowTicker();
    ASSERT_TRUE(WaitUntil([&] { return !x().WindowsNamed("Vesk Ticker").empty(); }, 5000));
    EXPECT_EQ(x().WindowsNamed("Vesk Ticker").front(), XId(ticker));
}

VESK_ON_EVERY_DESK(DesktopFixtureTest);

}  // namespace
