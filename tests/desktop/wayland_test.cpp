// The ticker as a Wayland program, in a session without an X display.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "support/desktop_fixture.h"
#include "support/wait_until.h"
#include "ticker/ticker.h"

namespace {

// The session comes first and goes last: the program's windows live on it.
class WaylandTest : protected WaylandSession, public TickerTest {
protected:
    void SetUp() override {
        if (!Failure().empty()) GTEST_SKIP() << Failure();
    }
    void SendMouse(QWidget* surface, QEvent::Type type, PixelPoint cursor, Qt::MouseButtons held) {
        desktop.cursor = cursor;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(), surface->mapToGlobal(QPointF()), button, held, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    }
};

// A Wayland program cannot move its windows: a drag leaves the ticker, and the place it
// saves, where they were, never where the window did not go.
TEST_F(WaylandTest, ADragKeepsTheTickersPlace) {
    desktop.workArea = {0, 0, 800, 600};
    StoreSetting("Height", "Shade");
    StoreSetting("Left", "1500");
    StoreSetting("Top", "900");
    Ticker& ticker = ShowTicker();
    QWidget* skin = ticker.Label2.Widget();
    ASSERT_TRUE(WaitUntil([&] { return skin->window()->windowHandle()->isExposed(); }, 5000));
    SendMouse(skin, QEvent::MouseButtonPress, {200, 100}, Qt::LeftButton);
    SendMouse(skin, QEvent::MouseMove, {500, 400}, Qt::LeftButton);
    SendMouse(skin, QEvent::MouseButtonRelease, {500, 400}, Qt::NoButton);
    EXPECT_FLOAT_EQ(ticker.Left(), 1500);
    EXPECT_FLOAT_EQ(ticker.Top(), 900);
}

}  // namespace
