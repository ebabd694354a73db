#pragma once
// A one-line text box; typing stops at MaxLength characters (0: no limit), while a text
// set from code is kept whole.

#include "platform/text_control.h"

class TextBox : public TextControl {
public:
    using TextControl::TextControl;

    int MaxLength() const { return maxLength_; }
    void setMaxLength(int maxLength);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void Apply() override;
    void ResetOwnProperties() override;

private:
    friend class TextBoxWidget;
    int maxLength_ = 0;
};
