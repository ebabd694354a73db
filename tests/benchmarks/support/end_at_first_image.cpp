// Preloaded into a program under measurement: the first image the program sends to the X
// server ends it on the spot, so that a tool counting the program's work (callgrind) counts
// from exec to its first painted pixels and nothing after. Qt sends a window's pixels with
// one of these requests, through shared memory when the server offers it.
#include <unistd.h>

namespace {

[[noreturn]] void EndAtFirstImage() { _exit(0); }

}  // namespace

// Only the names matter: the program never returns from them, so their arguments are not
// read and the requests are never sent.
extern "C" {
[[noreturn]] void xcb_put_image() { EndAtFirstImage(); }
[[noreturn]] void xcb_put_image_checked() { EndAtFirstImage(); }
[[noreturn]] void xcb_shm_put_image() { EndAtFirstImage(); }
[[noreturn]] void xcb_shm_put_image_checked() { EndAtFirstImage(); }
}
