/*
 * Picks the window system before Qt starts: an explicit platform variable wins, then an X display
 * that accepts a connection, then a Wayland session, else none.
 */
#include "platform/qt/window_system.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <xcb/xcb.h>

namespace {

// A DISPLAY naming a server that is gone must not end the program where Wayland is there.
bool XDisplayAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    // xcb_connect returns a connection even on failure, so the error check decides and the
    // connection is freed either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return answers;
}

}  // namespace

WindowSystem ChooseWindowSystem() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return WindowSystem::AsChosen;
    if (XDisplayAnswers()) return WindowSystem::X11;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return WindowSystem::Wayland;
    return WindowSystem::None;
}

const char* PlatformName(WindowSystem system) {
    switch (system) {
        case WindowSystem::X11: return "xcb";
        case WindowSystem::Wayland: return "wayland";
        case WindowSystem::AsChosen:
        case WindowSystem::None: return "";
    }
    // Reached only by a value outside the enum.
    return "";
}

bool WindowsArePlaceable() { return !QGuiApplication::platformName().startsWith("wayland"); }
