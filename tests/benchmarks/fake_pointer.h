#pragma once
// A mouse for the benchmarks that drag a window on a real X display.

#include <dlfcn.h>

// The pointer, driven through XTEST on a connection of its own, so that its requests are
// not the ticker's. Loaded at run time: only the libraries are needed, not their headers.
class FakePointer {
public:
    FakePointer() {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return;
        auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        flush_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFlush"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
        motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeButtonEvent"));
        if (!open || !flush_ || !close_ || !motion_ || !button_) return;
        // A connection now and then fails to open on a busy server; the next one opens.
        for (int attempt = 0; attempt < 5 && !display_; ++attempt) display_ = open(nullptr);
    }
    ~FakePointer() {
        if (display_) close_(display_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }
    bool ok() const { return display_ != nullptr; }
    void MoveTo(int x, int y) {
        motion_(display_, -1, x, y, 0);
        flush_(display_);
    }
    void Left(bool down) {
        button_(display_, 1, down ? 1 : 0, 0);
        flush_(display_);
    }

private:
    void *x11_ = nullptr, *xtst_ = nullptr, *display_ = nullptr;
    int (*flush_)(void*) = nullptr;
    int (*close_)(void*) = nullptr;
    int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
    int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
};
