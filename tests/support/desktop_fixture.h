#pragma once
// Tests on a real X desktop: an X server of the test's own, the window manager it names (or
// none) and the application object that talks to them, all fresh for each test, so that no
// test inherits another's desktop. A piece that cannot start skips the test and says why.

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/headless_weston.h"
#include "support/ticker_fixture.h"
#include "support/x_desktop.h"
#include "support/x_windows.h"

class Form;
class QApplication;
class QWidget;

class XSession {
public:
    explicit XSession(std::optional<Manager> manager);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Empty when the server and the manager are up; else why not.
    const std::string& Failure() const { return failure_; }
    const std::string& Display() const { return server_.Display(); }

private:
    XServer server_;
    std::unique_ptr<WindowManager> manager_;
    std::unique_ptr<QApplication> application_;
    std::string failure_;
};

// Whether Qt has its Wayland platform (qt6-wayland).
bool QtHasWayland();

// A headless weston and an application object on Qt's wayland platform, for what a
// program sees in a Wayland session without an X display.
class WaylandSession {
public:
    WaylandSession();
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Empty when the compositor is up and Qt can talk to it; else why not.
    const std::string& Failure() const { return failure_; }

private:
    HeadlessWeston weston_;
    std::unique_ptr<QApplication> application_;
    std::string failure_;
};

using Desk = std::optional<Manager>;

// The session comes first and goes last: the program's windows live on it.
class DesktopTest : public ::testing::WithParamInterface<Desk>, protected XSession, public TickerTest {
public:
    static std::string DeskName(const ::testing::TestParamInfo<Desk>& info);

protected:
    DesktopTest() : XSession(GetParam()) {}
    void SetUp() override;

    XWindows& x() { return *x_; }
    // A key pressed and released on the X server's keyboard (xdotool, through XTEST), to
    // the window that has the X focus: real input, with the server's time on it.
    void PressKey(const char* key);
    // The form's top-level window and its X id.
    static QWidget* TopLevel(const Form& form);
    static uint32_t XId(const Form& form);

private:
    std::unique_ptr<XWindows> x_;
};

// Each test of a DesktopTest suite runs on a bare X server, under openbox and under xfwm4.
#define VESK_ON_EVERY_DESK(suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(Desks, suite,                                                 \
                             ::testing::Values(Desk(), Desk(Manager::Openbox),            \
                                               Desk(Manager::Xfwm4)),                     \
                             DesktopTest::DeskName)
