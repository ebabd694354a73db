// Where the ticker and its chart window really are when the window manager, not the
// program, decides: a manager that keeps windows out of a panel, or that moves a window by
// its own keys.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <xcb/xcb.h>
#include <sstream>

#include "charts/charts.h"
#include "docking/show_contents.h"
#include "settings/registry2.h"
#include "support/desktop_fixture.h"
#include "support/mouse_events.h"
#include "support/wait_until.h"
#include "support/x_panel.h"
#include "support/x_places.h"
#include "ticker/ticker.h"

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kFullHeight = 116;  // the ticker's Full view, in pixels
constexpr int kPanelHeight = 27;
constexpr int kDeadlineMs = 10000;

class WindowPlaceTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        places_ = std::make_unique<XPlaces>(Display());
    }
    void TearDown() override {
        places_.reset();
        DesktopTest::TearDown();
    }

    XPlaces& places() { return *places_; }

    // The ticker in its Full view at `at`, alone or with the chart window docked under it.
    enum class WithCharts { No, Docked };
    Ticker& ShowTickerAt(XPlace at, WithCharts charts) {
        StoreSetting("Height", "Full");
        StoreSetting("Left", std::to_string(at.x * kTwipsPerPixel));
        StoreSetting("Top", std::to_string(at.y * kTwipsPerPixel));
        if (charts == WithCharts::Docked) {
            Start();
            auto store = [&](const char* name, int pixels) {
                Registry2::SetKeyValue(runtime(), HKEY_CURRENT_USER, Registry2::kChartKey, name,
                                       std::to_string(pixels * kTwipsPerPixel));
            };
            Registry2::CreateNewKey(runtime(), HKEY_CURRENT_USER, Registry2::kChartKey);
            store("Left", at.x);
            store("Top", at.y + kFullHeight);
            Registry2::SetKeyValue(runtime(), HKEY_CURRENT_USER, Registry2::kChartKey, "StartUp",
                                   "True");
        }
        return ShowTicker();
    }

    // The window is at `at` on the X server, and the form says so.
    bool Settled(const Form& form, XPlace at) {
        return places().Where(XId(form)) == at && form.Left() == float(at.x * kTwipsPerPixel) &&
               form.Top() == float(at.y * kTwipsPerPixel);
    }
    std::string Places(const Form& form) {
        std::ostringstream text;
        std::optional<XPlace> where = places().Where(XId(form));
        text << form.Name() << " believes " << form.Left() / kTwipsPerPixel << ","
             << form.Top() / kTwipsPerPixel << " px; X has it at ";
        if (where) {
            text << where->x << "," << where->y;
        } else {
            text << "(unmapped)";
        }
        return text.str();
    }

    // The ticker is at `at`, with a loaded chart window flush under it, on the X server and
    // by the forms' word.
    void WaitUntilStackedAt(XPlace at) {
        Ticker& ticker = program().ticker();
        Form* charts = program().loadedCharts();
        const XPlace under{at.x, at.y + kFullHeight};
        ASSERT_TRUE(WaitUntil([&] { return Settled(ticker, at) && (!charts || Settled(*charts, under)); },
                              kDeadlineMs))
            << Places(ticker) << (charts ? "; " + Places(*charts) : "");
    }

    // A drag by `surface`, grabbed at `grab` (pixels in it), that puts its window's corner
    // at `at` and then wherever MoveTo says, until Release.
    void Press(QWidget* surface, QPoint grab, XPlace at) {
        surface_ = surface;
        grab_ = grab;
        corner_ = surface->mapTo(surface->window(), grab);
        desktop.cursor = {at.x + corner_.x(), at.y + corner_.y()};
        SendMouse(surface_, QEvent::MouseButtonPress, grab_, Qt::LeftButton, Qt::LeftButton);
    }
    void MoveTo(XPlace at) {
        desktop.cursor = {at.x + corner_.x(), at.y + corner_.y()};
        SendMouse(surface_, QEvent::MouseMove, grab_, Qt::NoButton, Qt::LeftButton);
    }
    void Release() {
        SendMouse(surface_, QEvent::MouseButtonRelease, grab_, Qt::LeftButton, Qt::NoButton);
    }

    std::string Stored(std::string_view key, const char* name) {
        StoredValue value = ReadStored(runtime().registry(), key, name);
        return value.found ? value.bytes.substr(0, value.bytes.find('\0')) : "<missing>";
    }

private:
    std::unique_ptr<XPlaces> places_;
    QWidget* surface_ = nullptr;
    QPoint grab_, corner_;
};

using ManagerMoveTest = WindowPlaceTest;

// The manager's keys (or any other client) move the ticker: its docked chart window comes
// along, and a quit saves both where they are.
TEST_P(ManagerMoveTest, AQuitSavesWhereTheManagerMovedTheDockedPair) {
    Ticker& ticker = ShowTickerAt({300, 200}, WithCharts::Docked);
    ASSERT_NO_FATAL_FAILURE(WaitUntilStackedAt({300, 200}));

    places().Move(XId(ticker), {520, 410});
    ASSERT_NO_FATAL_FAILURE(WaitUntilStackedAt({520, 410}));

    ticker.ExitMenuItem_Click();
    EXPECT_EQ(Stored(Registry2::kMainKey, "Left"), "7800");
    EXPECT_EQ(Stored(Registry2::kMainKey, "Top"), "6150");
    EXPECT_EQ(Stored(Registry2::kMainKey, "Docked"), "True");
    EXPECT_EQ(Stored(Registry2::kChartKey, "Left"), "7800");
    EXPECT_EQ(Stored(Registry2::kChartKey, "Top"), "7890");
}

VESK_ON_EVERY_DESK(ManagerMoveTest);

// Sees the window manager tell a window where it is (a synthetic ConfigureNotify) when Qt
// does: native filters run as Qt reads the event, before it passes it on.
class ManagerWord : public QAbstractNativeEventFilter {
public:
    ManagerWord(uint32_t window, int y) : window_(window), y_(y) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ManagerWord() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_configure_notify_event_t*>(message);
        if (event->response_type == (XCB_CONFIGURE_NOTIFY | 0x80) && event->window == window_ &&
            event->y == y_)
            told = true;
        return false;
    }
    bool told = false;

private:
    uint32_t window_;
    int y_;
};

using FastDragTest = WindowPlaceTest;

// A drag faster than the manager's answers: each answer comes after the program has asked
// for a newer place, and an answer overtaken so is no move of the system's. The window never
// leaves the place the drag put it, by the form's word, and ends there.
TEST_P(FastDragTest, TheManagersLateAnswersDoNotMoveTheChartWindowBack) {
    ShowTickerAt({300, 200}, WithCharts::No);
    Charts& charts = program().charts();
    charts.Show();
    ASSERT_TRUE(WaitUntil([&] { return places().Where(XId(charts)).has_value(); }, kDeadlineMs));
    std::vector<std::string> movedBack;
    charts.OnMovedBySystem = [&](float, float) { movedBack.push_back(Places(charts)); };
    const bool answers = GetParam().has_value();

    for (int i = 0; i < 30; ++i) {
        XPlace from{int(charts.Left()) / kTwipsPerPixel, int(charts.Top()) / kTwipsPerPixel};
        const XPlace to{900, 450 + i % 2 * 20};
        const QWidget* window = TopLevel(charts);
        ManagerWord answer(XId(charts), to.y + window->geometry().y() - window->pos().y());
        Press(charts.picTop.Widget(), {60, 8}, from);
        MoveTo({760, 600 + i % 2 * 20});
        MoveTo(to);
        Release();
        ASSERT_TRUE(WaitUntil([&] { return Settled(charts, to) && (!answers || answer.told); },
                              kDeadlineMs))
            << "drag " << i << ": " << Places(charts);
        ASSERT_TRUE(movedBack.empty()) << "drag " << i << ": " << movedBack.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Desks, FastDragTest,
                         ::testing::Values(Desk(), Desk(Manager::Xfwm4)), DesktopTest::DeskName);

// xfwm4 keeps windows out of a panel's strut: a window asked to go into the panel is held
// just under it.
class PanelTest : public WindowPlaceTest {
protected:
    void SetUp() override {
        WindowPlaceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        panel_ = std::make_unique<XPanel>(Display(), kPanelHeight);
        if (!panel_->Failure().empty()) GTEST_SKIP() << panel_->Failure();
        desktop.workArea = {0, kPanelHeight, 1280, 1024};
    }
    void TearDown() override {
        panel_.reset();
        WindowPlaceTest::TearDown();
    }

    // Up from 200 px to the panel's edge, where the work area catches it, and after a pause
    // on to 22 px into the panel, too far for the edge to catch. In the pause the manager
    // tells where the window is; at the next move it keeps the window there, and says so in
    // the same words, which Qt does not pass on.
    void DragTickerIntoThePanel(Ticker& ticker) {
        ManagerWord atTheEdge(XId(ticker), kPanelHeight);
        Press(ticker.picSkin.Widget(), {100, 60}, {300, 200});
        for (int top : {160, 120, 80, 40, 20}) MoveTo({300, top});
        ASSERT_TRUE(WaitUntil([&] { return atTheEdge.told; }, kDeadlineMs)) << Places(ticker);
        MoveTo({300, 5});
        Release();
    }

private:
    std::unique_ptr<XPanel> panel_;
};

TEST_P(PanelTest, ADockedPairDraggedIntoThePanelStaysStacked) {
    Ticker& ticker = ShowTickerAt({300, 200}, WithCharts::Docked);
    ASSERT_NO_FATAL_FAILURE(WaitUntilStackedAt({300, 200}));

    ASSERT_NO_FATAL_FAILURE(DragTickerIntoThePanel(ticker));
    WaitUntilStackedAt({300, kPanelHeight});
}

TEST_P(PanelTest, AChartWindowDroppedUnderTheHeldTickerDocksFlush) {
    Ticker& ticker = ShowTickerAt({300, 200}, WithCharts::No);
    ASSERT_NO_FATAL_FAILURE(WaitUntilStackedAt({300, 200}));
    ASSERT_NO_FATAL_FAILURE(DragTickerIntoThePanel(ticker));
    ASSERT_NO_FATAL_FAILURE(WaitUntilStackedAt({300, kPanelHeight}));

    Charts& charts = program().charts();
    charts.Show();
    ASSERT_TRUE(WaitUntil([&] { return places().Where(XId(charts)).has_value(); }, kDeadlineMs));
    XPlace from{int(charts.Left()) / kTwipsPerPixel, int(charts.Top()) / kTwipsPerPixel};
    // Dropped 5 px below the ticker's bottom edge and 3 px right of its left edge: within
    // the snap distance of both.
    const int under = kPanelHeight + kFullHeight;
    // Each step waits for the window to be there, as a hand's moves are slower than the
    // manager's answers: a drop that overtakes them is not what this test is about.
    Press(charts.picTop.Widget(), {60, 8}, from);
    MoveTo({200, 300});
    ASSERT_TRUE(WaitUntil([&] { return Settled(charts, {200, 300}); }, kDeadlineMs)) << Places(charts);
    // Close enough to snap: the drag puts it flush under the ticker already.
    MoveTo({303, under + 5});
    ASSERT_TRUE(WaitUntil([&] { return Settled(charts, {300, under}); }, kDeadlineMs)) << Places(charts);
    Release();

    ASSERT_NO_FATAL_FAILURE(WaitUntilStackedAt({300, kPanelHeight}));
    EXPECT_TRUE(program().showContents.Docked);
}

INSTANTIATE_TEST_SUITE_P(Desks, PanelTest, ::testing::Values(std::optional(Manager::Xfwm4)),
                         DesktopTest::DeskName);

}  // namespace
