/*
 * Implements the desktop on Qt by caching the primary screen's logical DPI and work area, and
 * following primary-screen changes through connections whose context objects are swapped or
 * dropped to cut them. Message boxes run modally and are stacked, so EndMessageBoxes can reject
 * every open one and keep later ones from opening. While an event is handled, its position, set
 * and restored through setMouseEventAt, stands in for a pointer query. Ending the program flushes
 * C streams and exits at once.
 */
#include "platform/qt/qt_desktop.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/qt/address_url.h"
#include "platform/qt/menu_builder.h"

QtDesktop::QtDesktop() : appWatch_(std::make_unique<QObject>()) {
    // appWatch_ is the connection's context, so destroying the desktop disconnects it before the
    // lambda could reach a dead this.
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, appWatch_.get(),
                     [this](QScreen* screen) { Follow(screen); });
    Follow(QGuiApplication::primaryScreen());
}

QtDesktop::~QtDesktop() = default;

void QtDesktop::Follow(QScreen* screen) {
    // Replacing the context object deletes the old one, which drops every connection to the
    // previous screen.
    screenWatch_ = std::make_unique<QObject>();
    Read(screen);
    if (!screen) return;
    const auto read = [this, screen] { Read(screen); };
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, screenWatch_.get(), read);
    QObject::connect(screen, &QScreen::availableGeometryChanged, screenWatch_.get(), read);
    // The last screen gone, with none to take its place, is as no screen at all.
    QObject::connect(screen, &QObject::destroyed, screenWatch_.get(), [this] { Read(nullptr); });
}

void QtDesktop::Read(const QScreen* screen) {
    if (!screen) {
        dpi_ = 96;
        workArea_ = {};
        return;
    }
    dpi_ = int(std::lround(screen->logicalDotsPerInchX()));
    const QRect area = screen->availableGeometry();
    // QRect's right and bottom are inclusive; adding one stores edges one past the area, so 1920
    // wide from 0 gives 0 and 1920.
    workArea_ = PixelRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
}

int QtDesktop::LogicalDpi() { return dpi_; }

PixelRect QtDesktop::WorkArea() { return workArea_; }

// Asking the window system where the pointer is waits for its answer; the mouse event in
// hand has it already.
PixelPoint QtDesktop::CursorPos() {
    if (mouseEventAt_) return *mouseEventAt_;
    QPoint at = QCursor::pos();
    return PixelPoint{at.x(), at.y()};
}

std::optional<PixelPoint> QtDesktop::setMouseEventAt(std::optional<PixelPoint> at) {
    // Returns the earlier value so a caller can put it back, letting nested events restore the
    // outer one.
    return std::exchange(mouseEventAt_, at);
}

int QtDesktop::ShowMessageBox(const std::string& text, int style, const std::string& title) {
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Only the icon bits of style pick the icon; any other value leaves the box without one.
    switch (style & 0x70) {
        case MsgBox::vbCritical: box.setIcon(QMessageBox::Critical); break;
        case MsgBox::vbQuestion: box.setIcon(QMessageBox::Question); break;
        case MsgBox::vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgBox::vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    // The low four bits pick the button set; any value not listed falls back to a single OK.
    switch (style & 0xF) {
        case MsgBox::vbOKCancel:
            choices = {{QMessageBox::Ok, MsgBox::vbOK}, {QMessageBox::Cancel, MsgBox::vbCancel}};
            break;
        case MsgBox::vbAbortRetryIgnore:
            choices = {{QMessageBox::Abort, MsgBox::vbAbort},
                       {QMessageBox::Retry, MsgBox::vbRetry},
                       {QMessageBox::Ignore, MsgBox::vbIgnore}};
            break;
        case MsgBox::vbYesNoCancel:
            choices = {{QMessageBox::Yes, MsgBox::vbYes},
                       {QMessageBox::No, MsgBox::vbNo},
                       {QMessageBox::Cancel, MsgBox::vbCancel}};
            break;
        case MsgBox::vbYesNo:
            choices = {{QMessageBox::Yes, MsgBox::vbYes}, {QMessageBox::No, MsgBox::vbNo}};
            break;
        case MsgBox::vbRetryCancel:
            choices = {{QMessageBox::Retry, MsgBox::vbRetry},
                       {QMessageBox::Cancel, MsgBox::vbCancel}};
            break;
        default: choices = {{QMessageBox::Ok, MsgBox::vbOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& choice : choices) buttons |= choice.button;
    box.setStandardButtons(buttons);
    auto pressed = QMessageBox::NoButton;
    // After EndMessageBoxes no box opens: pressed stays NoButton and the escape answer below is
    // returned at once.
    if (!endingBoxes_) {
        openBoxes_.push_back(&box);
        pressed = QMessageBox::StandardButton(box.exec());
        openBoxes_.pop_back();
    }
    // A pressed No under vbYesNoCancel maps to vbNo; an unmatched result falls through, so under
    // vbYesNo it gives vbNo, the last choice.
    for (const Choice& choice : choices)
        if (choice.button == pressed) return choice.answer;
    // Closed by its close box: the box's escape answer.
    return choices.size() > 1 ? choices.back().answer : MsgBox::vbOK;
}

// A box waits for the user, who may be gone (a logout, a kill): none may hold up a quit.
void QtDesktop::EndMessageBoxes() {
    endingBoxes_ = true;
    // Rejecting makes each box's exec return, so its ShowMessageBox gives the escape answer.
    for (QMessageBox* box : openBoxes_) box->reject();
}

void QtDesktop::OpenUrl(const std::string& url) {
    // Qt hands the URL to the desktop's opener as one argument; no shell sees it.
    QDesktopServices::openUrl(AddressUrl(url));
}

void QtDesktop::PopupMenu(Menu& menu, PixelPoint at) {
    QMenu popup;
    FillQMenu(popup, menu);
    popup.exec(QPoint(at.x, at.y));
}

void QtDesktop::EndProgram() {
    // Flushes every C output stream first, since _Exit runs no destructors, atexit handlers or
    // stream flushing.
    std::fflush(nullptr);
    std::_Exit(0);
}
