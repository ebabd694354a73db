#pragma once
// What every text box holds, whatever widget shows it: the text, and the event that tells
// of each change to it, from code or typed.

#include <functional>
#include <string>

#include "platform/control.h"

class TextControl : public Control {
public:
    using Control::Control;

    const std::string& Text() const { return text_; }
    void setText(std::string text);
    std::function<void()> OnChange;

protected:
    // A text the user typed: the widget shows it already.
    void TypedText(std::string text);
    void ResetOwnProperties() override;

private:
    std::string text_;
};
