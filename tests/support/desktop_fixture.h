#pragma once
// A fresh program whose windows are real X windows on the test program's own X server,
// under the window manager the test names, or none. A piece that cannot start skips the
// test and says why.

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/ticker_fixture.h"
#include "support/x_desktop.h"
#include "support/x_windows.h"

class Form;
class QWidget;

class DesktopTest : public TickerTest, public ::testing::WithParamInterface<std::optional<Manager>> {
public:
    static std::string DeskName(const ::testing::TestParamInfo<std::optional<Manager>>& info);

protected:
    void SetUp() override;
    void TearDown() override;

    XWindows& x() { return *x_; }
    // The form's top-level window and its X id.
    static QWidget* TopLevel(const Form& form);
    static uint32_t XId(const Form& form);

private:
    std::unique_ptr<WindowManager> manager_;
    std::unique_ptr<XWindows> x_;
};

// Each test of a DesktopTest suite runs on a bare X server, under openbox and under xfwm4.
#define VESK_ON_EVERY_DESK(suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(Desks, suite,                                                 \
                             ::testing::Values(std::optional<Manager>(),                  \
                                               std::optional(Manager::Openbox),           \
                                               std::optional(Manager::Xfwm4)),            \
                             DesktopTest::DeskName)
