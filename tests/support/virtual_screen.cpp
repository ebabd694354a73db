/*
 * Gives a test its own X server and takes that server's display only when xdotool is installed, so
 * an empty display means there is nothing to drive. Each xdotool run gets DISPLAY set to that
 * screen and is waited on for up to 10 seconds.
 */
#include "support/virtual_screen.h"

#include <QProcess>

namespace {
constexpr int kXdotoolMs = 10000;
}

VirtualScreen::VirtualScreen() {
    if (ExecutableOnPath("xdotool")) display_ = QString::fromStdString(server_.Display());
}

QString VirtualScreen::Xdotool(const QStringList& arguments) const {
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    xdotool.setProcessEnvironment(env);
    xdotool.start("xdotool", arguments);
    xdotool.waitForFinished(kXdotoolMs);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

QStringList VirtualScreen::Windows(const QString& namePattern) const {
    return Xdotool({"search", "--onlyvisible", "--name", namePattern}).split('\n', Qt::SkipEmptyParts);
}

void VirtualScreen::PressIn(const QString& window, const QString& key) const {
    // --sync blocks until the window has the focus, so the key that follows is not sent to
    // whatever window had it before.
    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"key", key});
}
