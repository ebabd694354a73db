/*
 * Hooks one window at a time through WinProc and keeps the list of messages it wants. RaiseWndProc
 * hands a message to OnWndProc; CallWndProc passes it to the window's previous procedure.
 */
#include "symbols/subclass.h"

#include <algorithm>

#include "symbols/win_proc.h"

Subclass::Subclass(Form& form, std::string name, WinProc& winProc)
    : Control(form, std::move(name)), winProc_(winProc) {}

Subclass::~Subclass() { Terminate(); }

void Subclass::Terminate() {
    if (hWnd_ != 0) winProc_.UnsubclassWindow(hWnd_);
    hWnd_ = 0;
}

void Subclass::setHWnd(HWND hWndNew) {
    // The same handle is a no-op, so a window is not unhooked and hooked again.
    if (hWndNew == hWnd_) return;
    // The old window is released before the new one is hooked, so at most one is hooked.
    if (hWnd_ != 0) winProc_.UnsubclassWindow(hWnd_);
    hWnd_ = hWndNew;
    if (hWnd_ != 0) winProc_.SubclassWindow(hWnd_, *this);
}

bool Subclass::Messages(int32_t nMessage) const {
    return std::find(MsgList.begin(), MsgList.end(), nMessage) != MsgList.end();
}

void Subclass::setMessages(int32_t nMessage, bool bSubclass) {
    auto found = std::find(MsgList.begin(), MsgList.end(), nMessage);
    // Judged once: an erase leaves found dangling.
    bool listed = found != MsgList.end();
    if (listed && !bSubclass) MsgList.erase(found);
    // Adding only when unlisted keeps each message in the list at most once.
    if (!listed && bSubclass) MsgList.push_back(nMessage);
}

LRESULT Subclass::CallWndProc(uint32_t& Msg, WPARAM& wParam, LPARAM& lParam) {
    // With no window hooked the result is 0.
    return hWnd_ != 0 ? winProc_.CallOldWndProc(hWnd_, Msg, wParam, lParam) : 0;
}

LRESULT Subclass::RaiseWndProc(uint32_t& Msg, WPARAM& wParam, LPARAM& lParam) {
    LRESULT Result = 0;
    if (OnWndProc) OnWndProc(Msg, wParam, lParam, Result);
    // With no handler the result stays 0.
    return Result;
}

void Subclass::Unrealize() {
    Terminate();
    Control::Unrealize();
}

void Subclass::ResetOwnProperties() {
    Terminate();
    MsgList.clear();
}
