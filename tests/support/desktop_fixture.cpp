#include "support/desktop_fixture.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include "platform/control.h"
#include "platform/form.h"

namespace {
int argc = 1;
char programName[] = "desktop_tests";
char* argv[] = {programName, nullptr};
}  // namespace

XSession::XSession(std::optional<Manager> manager) {
    if (server_.Display().empty()) {
        failure_ = server_.Failure();
    } else if (manager) {
        manager_ = std::make_unique<WindowManager>(server_, *manager);
        failure_ = manager_->Failure();
    }
    // Without a desktop the test skips; its fixture still wants an application object.
    const bool onX = failure_.empty();
    qputenv("QT_QPA_PLATFORM", onX ? "xcb" : "offscreen");
    if (onX) qputenv("DISPLAY", server_.Display().c_str());
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    application_ = std::make_unique<QApplication>(argc, argv);
    // As the program names itself: Qt titles an untitled window with this name.
    application_->setApplicationName("Vesk Ticker");
}

XSession::~XSession() {
    application_.reset();
    manager_.reset();
}

std::string DesktopTest::DeskName(const ::testing::TestParamInfo<Desk>& info) {
    return info.param ? ManagerName(*info.param) : "bare";
}

void DesktopTest::SetUp() {
    if (!Failure().empty()) GTEST_SKIP() << Failure();
    x_ = std::make_unique<XWindows>(Display());
    ASSERT_TRUE(x_->Connected()) << "cannot connect to " << Display();
}

void DesktopTest::PressKey(const char* key) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed: no real key press";
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(Display()));
    xdotool.setProcessEnvironment(env);
    xdotool.start("xdotool", {"key", key});
    ASSERT_TRUE(xdotool.waitForFinished());
    ASSERT_EQ(xdotool.exitCode(), 0);
}

QWidget* DesktopTest::TopLevel(const Form& form) {
    for (const Control* control : form.Controls())
        if (control->Widget()) return control->Widget()->window();
    return nullptr;
}

uint32_t DesktopTest::XId(const Form& form) {
    QWidget* window = TopLevel(form);
    return window ? uint32_t(window->winId()) : 0;
}
