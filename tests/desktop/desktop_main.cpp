// The desktop tests run on an X server of their own, started before the application
// object so that Qt's xcb platform connects to it.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "support/x_desktop.h"

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strstr(argv[i], "--gtest_list_tests");
    std::unique_ptr<XServer> server;
    if (!listing) server = std::make_unique<XServer>();
    XServer::setCurrent(server.get());
    // Without a server the tests skip; the application still needs a platform.
    const bool onX = server && !server->Display().empty();
    qputenv("QT_QPA_PLATFORM", onX ? "xcb" : "offscreen");
    if (onX) qputenv("DISPLAY", server->Display().c_str());
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int result = 0;
    {
        QApplication application(argc, argv);
        // As the program names itself: Qt titles an untitled window with this name.
        application.setApplicationName("Vesk Ticker");
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    XServer::setCurrent(nullptr);
    return result;
}
