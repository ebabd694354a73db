#pragma once
// Window states that X11 window managers know and Qt has no flag for. Off X11 they do
// nothing: another window system has no such request to make.

class QWidget;

// Asks the window manager to leave the window out of task lists and pagers. Call it while
// the window is not yet shown (from its show event): a manager reads the states a window
// brings when it maps, and forgets them when it is hidden.
void SkipTaskList(QWidget& window);
