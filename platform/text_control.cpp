/*
 * setText stores and applies only a changed text; TypedText skips Apply, since the widget already
 * shows it.
 */
#include "platform/text_control.h"

void TextControl::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Apply();
    if (OnChange) OnChange();
}

void TextControl::TypedText(std::string text) {
    text_ = std::move(text);
    if (OnChange) OnChange();
}

void TextControl::ResetOwnProperties() { text_.clear(); }
