#pragma once
// The desktop on Qt: the real screen, real message boxes, the user's browser.

#include <memory>
#include <vector>

#include "platform/desktop.h"

class QMessageBox;
class QObject;
class QScreen;

class QtDesktop final : public Desktop {
public:
    QtDesktop();
    ~QtDesktop() override;
    int LogicalDpi() override;
    PixelRect WorkArea() override;
    PixelPoint CursorPos() override;
    std::optional<PixelPoint> setMouseEventAt(std::optional<PixelPoint> at) override;
    int ShowMessageBox(const std::string& text, int style, const std::string& title) override;
    void EndMessageBoxes() override;
    void OpenUrl(const std::string& url) override;
    void PopupMenu(Menu& menu, PixelPoint at) override;
    void EndProgram() override;

private:
    void Follow(QScreen* screen);
    void Read(const QScreen* screen);

    // The primary screen's figures, kept as it reports their changes: a drag asks for them
    // at every step.
    int dpi_ = 96;
    PixelRect workArea_;
    std::unique_ptr<QObject> appWatch_, screenWatch_;  // contexts of the connections
    std::vector<QMessageBox*> openBoxes_;  // innermost last
    bool endingBoxes_ = false;
    std::optional<PixelPoint> mouseEventAt_;
};
