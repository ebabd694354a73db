#pragma once
// What the X server and its window manager say of the windows, read on a connection of
// the test's own. Windows are X ids: the client windows, not the manager's frames.

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

class XWindows {
public:
    explicit XWindows(const std::string& display);
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    // The names in a list of atoms, such as _NET_WM_STATE or _NET_WM_ALLOWED_ACTIONS.
    std::vector<std::string> AtomNames(uint32_t window, const char* property);
    bool Holds(uint32_t window, const char* property, const char* atom);
    // Whether upper's top-level (its frame, under a manager) is stacked above lower's.
    bool Above(uint32_t upper, uint32_t lower);
    // The mapped client windows titled name, anywhere below the root.
    std::vector<uint32_t> WindowsNamed(const std::string& name);

private:
    uint32_t TopLevel(uint32_t window);
    std::vector<uint32_t> Children(uint32_t window);
    std::string Name(uint32_t window);
    void CollectNamed(uint32_t window, const std::string& name, int depth,
                      std::vector<uint32_t>& found);

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
};
