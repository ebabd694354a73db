#pragma once
// The window system the program's windows go to. A Wayland client cannot place its own
// windows nor keep them on top, which the ticker lives by; an X display (Xwayland too) can.

enum class WindowSystem {
    AsChosen,  // the user named a platform (QT_QPA_PLATFORM): it stands
    X11,
    Wayland,   // a Wayland session without an X display
    None,
};

// Decided before the application object exists: an X display that answers wins.
WindowSystem ChooseWindowSystem();
// The platform argument that makes Qt use the choice; empty for AsChosen and None.
const char* PlatformName(WindowSystem system);

// Whether the program may place its shown windows (false on Wayland).
bool WindowsArePlaceable();
