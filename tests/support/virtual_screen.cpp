#include "support/virtual_screen.h"

#include <QStandardPaths>

#include <sys/prctl.h>

#include <csignal>

namespace {
constexpr int kStartMs = 10000;
}

VirtualScreen::VirtualScreen() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
        return;
    // A test program that aborts takes its server with it.
    xvfb_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Xvfb picks a free display and names it on its output once it takes connections.
    xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-dpi", "96", "-nolisten", "tcp"});
    if (xvfb_.waitForStarted() && xvfb_.waitForReadyRead(kStartMs)) display_ = ":" + xvfb_.readLine().trimmed();
}

VirtualScreen::~VirtualScreen() {
    if (xvfb_.state() == QProcess::NotRunning) return;
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(kStartMs)) xvfb_.kill();
}

QString VirtualScreen::Xdotool(const QStringList& arguments) const {
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    xdotool.setProcessEnvironment(env);
    xdotool.start("xdotool", arguments);
    xdotool.waitForFinished(kStartMs);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

QStringList VirtualScreen::Windows(const QString& namePattern) const {
    return Xdotool({"search", "--onlyvisible", "--name", namePattern}).split('\n', Qt::SkipEmptyParts);
}

void VirtualScreen::PressIn(const QString& window, const QString& key) const {
    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"key", key});
}
