#pragma once
// An X server of its own for a test that must use the program as a user does, with xdotool to
// move its mouse and press its keys. Without Xvfb or xdotool there is none.

#include <QString>
#include <QStringList>

#include "support/x_desktop.h"

class VirtualScreen {
public:
    VirtualScreen();

    // ":N", or empty when there is no server or no xdotool.
    const QString& display() const { return display_; }
    // Runs xdotool on this screen; its output, trimmed.
    QString Xdotool(const QStringList& arguments) const;
    // The ids of the windows whose name matches the pattern.
    QStringList Windows(const QString& namePattern) const;
    // Gives the window the keyboard and presses the key in it.
    void PressIn(const QString& window, const QString& key) const;

private:
    XServer server_;
    QString display_;
};
