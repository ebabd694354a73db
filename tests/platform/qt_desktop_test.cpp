// The desktop the program runs on: real message boxes, answered by a click as the user
// answers them, and the real screen.
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/qt/qt_desktop.h"
#include "platform/qt/widget_events.h"

namespace {

constexpr int kDeadlineMs = 30000;

struct Shown {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool onTop = false;
};

// Shows a box through the desktop and, once it stands, notes what it shows and answers it:
// a click on the button given, or Escape when there is none.
int ShowAndAnswer(int style, QMessageBox::StandardButton click, Shown& shown) {
    QtDesktop desktop;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;  // set going before the box: its own loop runs the poll
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box && waited.elapsed() > kDeadlineMs) {
            ADD_FAILURE() << "no box came up as the modal window";
            poll.stop();
            desktop.EndMessageBoxes();  // a failure, not a hang
        }
        if (!box) return;
        poll.stop();
        shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                 box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
        if (QAbstractButton* button = box->button(click)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    poll.start(1);
    return desktop.ShowMessageBox("Save changes?", style, "Vesk Ticker");
}

TEST(QtDesktopTest, AMessageBoxShowsItsTextTitleButtonsAndIconAndGivesTheAnswerClicked) {
    using B = QMessageBox;
    struct Case {
        int style;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton click;
        int answer;
    };
    const Case cases[] = {
        {MsgBox::vbOKOnly, B::Ok, B::NoIcon, B::Ok, MsgBox::vbOK},
        {MsgBox::vbOKCancel + MsgBox::vbCritical, B::Ok | B::Cancel, B::Critical, B::Cancel,
         MsgBox::vbCancel},
        {MsgBox::vbAbortRetryIgnore + MsgBox::vbQuestion, B::Abort | B::Retry | B::Ignore,
         B::Question, B::Ignore, MsgBox::vbIgnore},
        {MsgBox::vbYesNoCancel + MsgBox::vbExclamation, B::Yes | B::No | B::Cancel, B::Warning,
         B::Yes, MsgBox::vbYes},
        {MsgBox::vbYesNo + MsgBox::vbInformation, B::Yes | B::No, B::Information, B::No,
         MsgBox::vbNo},
        {MsgBox::vbRetryCancel + MsgBox::vbExclamation, B::Retry | B::Cancel, B::Warning,
         B::Retry, MsgBox::vbRetry},
        // Escape gives the box's own way out.
        {MsgBox::vbYesNo, B::Yes | B::No, B::NoIcon, B::NoButton, MsgBox::vbNo},
        {MsgBox::vbOKCancel, B::Ok | B::Cancel, B::NoIcon, B::NoButton, MsgBox::vbCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Shown shown;
        EXPECT_EQ(ShowAndAnswer(c.style, c.click, shown), c.answer);
        EXPECT_EQ(shown.text, "Save changes?");
        EXPECT_EQ(shown.title, "Vesk Ticker");
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_TRUE(shown.onTop);
    }
}

TEST(QtDesktopTest, TheScreenIsTheOneQtReports) {
    QtDesktop desktop;
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    const PixelRect area = desktop.WorkArea();  // right and bottom lie just outside
    EXPECT_EQ(area.left, available.x());
    EXPECT_EQ(area.top, available.y());
    EXPECT_EQ(area.right, available.x() + available.width());
    EXPECT_EQ(area.bottom, available.y() + available.height());
    EXPECT_EQ(desktop.LogicalDpi(), 96);  // the offscreen screen's
    QCursor::setPos(120, 80);
    const PixelPoint cursor = desktop.CursorPos();
    EXPECT_EQ(cursor.x, 120);
    EXPECT_EQ(cursor.y, 80);
}

// A handler reads the cursor where its mouse event puts it, without a round trip to the
// window system, also inside a handler of its own; outside every handler the screen is asked.
TEST(QtDesktopTest, AMouseHandlerFindsTheCursorWhereItsEventPutsIt) {
    QtDesktop desktop;
    QCursor::setPos(120, 80);
    std::vector<std::pair<int, int>> seen;
    auto record = [&] {
        const PixelPoint cursor = desktop.CursorPos();
        seen.emplace_back(cursor.x, cursor.y);
    };
    auto moveAt = [](QWidget& widget, QPointF global) {
        QMouseEvent event(QEvent::MouseMove, QPointF(1, 1), global, Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    };
    MouseHandler inner = [&](int, int, float, float) { record(); };
    widget_events::MouseSink innerSink;
    innerSink.move = &inner;
    innerSink.desktop = &desktop;
    widget_events::EventWidget<QWidget> innerWidget(innerSink);
    MouseHandler outer = [&](int, int, float, float) {
        record();
        moveAt(innerWidget, {40.4, 30.6});
        record();
    };
    widget_events::MouseSink outerSink;
    outerSink.move = &outer;
    outerSink.desktop = &desktop;
    widget_events::EventWidget<QWidget> outerWidget(outerSink);
    moveAt(outerWidget, {300, 200});
    record();
    const std::vector<std::pair<int, int>> expected = {{300, 200}, {40, 31}, {300, 200}, {120, 80}};
    EXPECT_EQ(seen, expected);
}

// Stands in for the user's browser: keeps the addresses the desktop hands it.
class Browser : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url.toEncoded().toStdString()); }
};

TEST(QtDesktopTest, AHashInAnAddressReachesTheBrowserAsPartOfTheSymbol) {
    Browser browser;
    QDesktopServices::setUrlHandler("http", &browser, "open");
    QtDesktop desktop;
    desktop.OpenUrl("http://research.invalid/n/A/A#1 B.html");
    desktop.OpenUrl("http://charts.invalid/q?s=^GSPC&X#1&d=1b");
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_EQ(browser.opened, (std::vector<std::string>{"http://research.invalid/n/A/A%231%20B.html",
                                                        "http://charts.invalid/q?s=%5EGSPC&X%231&d=1b"}));
}

}  // namespace

#include "qt_desktop_test.moc"
