/*
 * Sets up each desktop test. It skips when the shared X server is missing or when the requested
 * window manager reports a failure, then opens an X connection that must succeed. TearDown closes
 * that connection before it stops the manager.
 */
#include "support/desktop_fixture.h"

#include <QWidget>

#include "platform/control.h"
#include "platform/form.h"

// Names each instance after its manager, or "bare" when there is none.
std::string DesktopTest::DeskName(const ::testing::TestParamInfo<std::optional<Manager>>& info) {
    return info.param ? ManagerName(*info.param) : "bare";
}

void DesktopTest::SetUp() {
    const XServer* xServer = XServer::Current();
    if (!xServer || xServer->Display().empty())
        GTEST_SKIP() << "no X server: " << (xServer ? xServer->Failure() : "none started");
    if (GetParam()) {
        manager_ = std::make_unique<WindowManager>(*xServer, *GetParam());
        if (!manager_->Failure().empty()) GTEST_SKIP() << manager_->Failure();
    }
    x_ = std::make_unique<XWindows>(xServer->Display());
    ASSERT_TRUE(x_->Connected()) << "cannot connect to " << xServer->Display();
}

void DesktopTest::TearDown() {
    x_.reset();
    manager_.reset();
}

// Uses the first control that has a widget; a form without widgets gives null here, and XId then
// gives 0.
QWidget* DesktopTest::TopLevel(const Form& form) {
    for (const Control* control : form.Controls())
        if (control->Widget()) return control->Widget()->window();
    return nullptr;
}

uint32_t DesktopTest::XId(const Form& form) {
    QWidget* window = TopLevel(form);
    return window ? uint32_t(window->winId()) : 0;
}
