// Dragging the borderless ticker by its skin, its labels or its bare window area.

#include "docking/drag_ticker.h"
#include "docking/follow_ticker.h"
#include "platform/core/conversions.h"
#include "platform/runtime.h"
#include "settings/get_string.h"
#include "settings/registry2.h"
#include "ticker/program.h"
#include "ticker/ticker.h"

namespace {
constexpr int kLeftButton = 1;
}

// Each press on the bare form, the three Shade labels or the skin goes through StartDrag, each
// move through DragStep, and each release clears DoubleClick. Label1's press goes through
// Label1_MouseDown so that a right click there opens the research menu instead of starting a drag.
void Ticker::WireDragging() {
    OnMouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };
    OnMouseMove = [this](int b, int s, float x, float y) { Form_MouseMove(b, s, x, y); };
    OnMouseUp = [this](int b, int s, float x, float y) { Form_MouseUp(b, s, x, y); };
    Label1.OnMouseDown = [this](int b, int s, float x, float y) { Label1_MouseDown(b, s, x, y); };
    Label2.OnMouseDown = [this](int b, int, float x, float y) { LabelMouseDown(Label2, b, x, y); };
    Label3.OnMouseDown = [this](int b, int, float x, float y) { LabelMouseDown(Label3, b, x, y); };
    for (Label* label : {&Label1, &Label2, &Label3}) {
        label->OnMouseMove = [this](int b, int, float, float) { DragStep(b); };
        // The label pointer is captured per closure, so each release resets the pointer of the
        // label that was released.
        label->OnMouseUp = [this, label](int b, int, float, float) { LabelMouseUp(*label, b); };
    }
    picSkin.OnMouseDown = [this](int b, int s, float x, float y) { picSkin_MouseDown(b, s, x, y); };
    picSkin.OnMouseMove = [this](int b, int, float, float) { DragStep(b); };
    picSkin.OnMouseUp = [this](int b, int s, float x, float y) { picSkin_MouseUp(b, s, x, y); };
    picSkin.OnDblClick = [this] { picSkin_DblClick(); };
    picWindow.OnClick = [this] { picWindow_Click(); };
    // When the window is moved without this drag, the chart window follows by the same distance: a
    // Left going from 1000 to 1300 hands FollowTicker an offset of 300.
    OnMovedBySystem = [this](float fromLeft, float fromTop) {
        Docking::FollowTicker(program_, Left() - fromLeft, Top() - fromTop);
    };
}

void Ticker::StartDrag(float grabX, float grabY) {
    FormPosX = grabX;
    FormPosY = grabY;
    ShowContents& state = program_.showContents;
    // When the rounding yields no value, the offset falls back to -32768 for a negative difference
    // and to 32767 otherwise.
    auto offset = [](double value) { return RoundToInteger(value).value_or(value < 0 ? -32768 : 32767); };
    // A loaded chart window gives the offset from its live position; without one, the stored
    // position is used instead.
    if (Form* charts = program_.loadedCharts()) {
        state.ChartsOffsetX = offset(double(Left()) - charts->Left());
        state.ChartsOffsetY = offset(double(Top()) - charts->Top());
        return;
    }
    // Read without storing a default: a chart window that never had a place still gets
    // its first one when it opens.
    auto stored = [this](const char* name) {
        return GetString::StoredNumber(runtime(), HKEY_CURRENT_USER, Registry2::kChartKey, name)
            .value_or(0);
    };
    // A missing stored value reads as 0, so the offset is then the ticker's own Left or Top.
    state.ChartsOffsetX = offset(double(Left()) - stored("Left"));
    state.ChartsOffsetY = offset(double(Top()) - stored("Top"));
}

// Only the left button alone drags, and not while a double-click's second press is held.
void Ticker::DragStep(int button) {
    if (button == kLeftButton && !DoubleClick) DragTicker(program_);
}

void Ticker::Form_MouseDown(int button, int, float x, float y) {
    if (button != kLeftButton) return;
    setMousePointer(MousePointers::vbDefault);
    StartDrag(x, y);
}

void Ticker::Form_MouseMove(int button, int, float, float) { DragStep(button); }

void Ticker::Form_MouseUp(int button, int, float, float) {
    if (button == kLeftButton) setMousePointer(MousePointers::vbDefault);
    DoubleClick = false;
}

void Ticker::LabelMouseDown(Label& label, int button, float x, float y) {
    if (button != kLeftButton) return;
    label.setMousePointer(MousePointers::vbDefault);
    // The label's x and y are relative to the label, so adding its Left and Top gives form
    // coordinates: a label at Left 600 pressed at x 40 grabs at 640.
    StartDrag(label.Left() + x, label.Top() + y);
}

void Ticker::LabelMouseUp(Label& label, int button) {
    if (button == kLeftButton) label.setMousePointer(MousePointers::vbDefault);
    DoubleClick = false;
}

void Ticker::picSkin_MouseDown(int button, int, float x, float y) {
    // DoubleClick is cleared before the button check, so any press on the skin, even a right one,
    // lifts the double-click block.
    DoubleClick = false;
    if (button != kLeftButton) return;
    picSkin.setMousePointer(MousePointers::vbDefault);
    StartDrag(x, y);
}

// Only a release on the skin commits the drag's docking verdict.
void Ticker::picSkin_MouseUp(int button, int, float, float) {
    DoubleClick = false;
    if (button == kLeftButton) picSkin.setMousePointer(MousePointers::vbDefault);
    // Docked takes whatever ChartsTouching the drag left behind; releases on the labels or the
    // bare form leave Docked as it was.
    program_.showContents.Docked = program_.showContents.ChartsTouching;
}

// The view is switched first, and then DoubleClick is set so that moves during the second press do
// not drag until a release clears it.
void Ticker::picSkin_DblClick() {
    picWindow_Click();
    DoubleClick = true;
}
