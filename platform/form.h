#pragma once
// A window of the system. The object lives as long as the program; Load builds its
// controls from the design (InitializeComponent) and runs Form_Load, Unload runs
// Form_Unload and destroys the controls, Release runs Form_Terminate. Positions and sizes
// are twips.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/font.h"
#include "platform/picture.h"
#include "platform/window.h"

class CommandButton;
class Control;
class Menu;
class OptionButton;
class Runtime;
class FormWindow;
class QObject;
class QPoint;

enum class BorderStyle { None, FixedSingle, Sizable, FixedDialog };
enum class StartUpPosition { Manual, CenterScreen };

class Form : public Window {
public:
    Form(Runtime& runtime, std::string name);
    ~Form() override;

    const std::string& Name() const { return name_; }
    Runtime& runtime() const { return runtime_; }

    bool Loaded() const { return loaded_; }
    void Load();
    void Show();
    // Returns false when Form_Unload cancelled.
    bool Unload();
    // The object is released: unloads when loaded, then runs Form_Terminate once.
    void Release();

    bool Visible() const { return visible_; }
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void setLeft(float left);
    void setTop(float top);
    void setWidth(float width);
    void setHeight(float height);
    void Move(float left, float top);
    // From the place last asked for, not from Left and Top: those may still tell an earlier
    // move that the window system reports late.
    void MoveBy(float dx, float dy);
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    // Fills the client area where no control covers it; the system's face when unset.
    std::optional<Color> BackColor() const { return backColor_; }
    void setBackColor(Color color);
    void ZOrder();

    // Pops the menu up at the mouse position; returns when it has closed.
    void PopupMenu(Menu& menu);

    const std::vector<Control*>& Controls() const { return controls_; }
    const std::vector<Menu*>& Menus() const { return menus_; }

    MouseHandler OnMouseDown, OnMouseMove, OnMouseUp;
    // The window system told a place other than the one Left and Top gave (a window manager
    // held the window back or moved it, or told a late report); they already tell the new one.
    std::function<void(float fromLeft, float fromTop)> OnMovedBySystem;

    // Window's side.
    RECT ScreenRectPixels() const override;
    POINT ClientOriginPixels() const override;
    void SetTopmost(bool topmost) override;
    void SetPixelGeometry(int x, int y, int cx, int cy) override;
    bool Topmost() const { return topmost_; }

protected:
    // Sets the design: the window's own properties and every control's.
    virtual void InitializeComponent() = 0;
    virtual void Form_Load() {}
    virtual void Form_Unload(int& /*cancel*/) {}
    virtual void Form_Terminate() {}

    BorderStyle borderStyle = BorderStyle::FixedSingle;
    StartUpPosition startUpPosition = StartUpPosition::Manual;
    bool showInTaskbar = true;
    Picture icon;

    void StyleChanged() override;

private:
    friend class Control;
    friend class Menu;
    friend class FormWindow;
    void Adopt(Control& control) { controls_.push_back(&control); }
    void Adopt(Menu& menu) { menus_.push_back(&menu); }
    // Buttons are also kept apart: Enter and Escape look for the default and cancel
    // buttons, and option buttons exclude their siblings.
    friend class CommandButton;
    friend class OptionButton;
    std::vector<CommandButton*> buttons_;
    std::vector<OptionButton*> options_;
    void ResetToDefaults();
    bool KeepsPlace() const;
    void ApplyGeometry();
    void Closing(bool& accept);
    // The loaded form whose window has the keyboard, if any.
    Form* ActiveForm() const;
    void TakeFocusBack();
    static constexpr int kFocusBackMs = 500;  // the closing settles; then the user moves on
    // The window system says where the window is: the corner that Left and Top give.
    void WindowMoved(QPoint at);

    Runtime& runtime_;
    std::string name_;
    std::vector<Control*> controls_;
    std::vector<Menu*> menus_;
    void RetireWindow();
    std::unique_ptr<FormWindow> window_;  // the loaded window
    Form* opener_ = nullptr;  // the form that had the keyboard when this one showed
    // Unloaded windows, kept until the event loop is back where they unloaded: the unload
    // may run inside one of the window's own events.
    std::vector<std::unique_ptr<FormWindow>> retired_;
    std::unique_ptr<QObject> events_;  // context of the deferred calls, gone with the form
    bool loaded_ = false, visible_ = false, topmost_ = false, terminated_ = false;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    // The place last asked for: a report of it is our own move, which keeps the exact twips.
    float askedLeft_ = 0, askedTop_ = 0;
    // Pixel places asked for whose answer has not come yet, oldest first. A manager answers
    // each request in turn, so during a fast drag the answer to an earlier one is no news.
    struct PixelPlace {
        int x = 0, y = 0;
        friend bool operator==(const PixelPlace&, const PixelPlace&) = default;
    };
    std::deque<PixelPlace> unanswered_;
    static constexpr size_t kMaxUnanswered = 32;  // a request that changes nothing gets no answer
    bool asking_ = false;  // Qt reports a move at once, before the window system has a say
    // Qt passes a manager's report on after the manager's own filter heard it.
    std::optional<PixelPlace> lastHeard_;
    bool IsStale(PixelPlace at);
    std::string caption_;
    int mousePointer_ = 0;
    std::optional<Color> backColor_;
    void ApplyBackColor();
};
