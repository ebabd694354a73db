#include "support/desktop_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include "platform/control.h"
#include "platform/form.h"

namespace {
int argc = 1;
char programName[] = "desktop_tests";
char* argv[] = {programName, nullptr};

// On the platform the environment names now.
std::unique_ptr<QApplication> MakeApplication() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    auto application = std::make_unique<QApplication>(argc, argv);
    // As the program names itself: Qt titles an untitled window with this name.
    application->setApplicationName("Vesk Ticker");
    return application;
}

}  // namespace

bool QtHasWayland() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    return !platforms.entryList({"libqwayland*"}).isEmpty();
}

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
    application_ = MakeApplication();
}

XSession::~XSession() {
    application_.reset();
    manager_.reset();
}

WaylandSession::WaylandSession() {
    failure_ = weston_.Failure();
    if (failure_.empty() && !QtHasWayland())
        failure_ = "qt6-wayland is not installed: Qt offers no Wayland platform";
    const bool onWayland = failure_.empty();
    qputenv("QT_QPA_PLATFORM", onWayland ? "wayland" : "offscreen");
    if (onWayland) {
        qputenv("WAYLAND_DISPLAY", weston_.Socket().c_str());
        qputenv("XDG_RUNTIME_DIR", weston_.RuntimeFolder().c_str());
    }
    qunsetenv("DISPLAY");
    application_ = MakeApplication();
}

WaylandSession::~WaylandSession() { application_.reset(); }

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
