/*
 * Builds and drives the chart browser window. InitializeComponent and DesignSkin lay out the skin
 * strips, the chart frame, the labels and the hidden holders of the button pictures, and the
 * constructor wires their events. Form_Load fits that layout to the screen DPI, sizes the form to
 * the skin, restores symbol, period and place from the registry and docks the window to the
 * ticker. Save writes the captions and the position back under the chart key when the window
 * closes, unloads or terminates. Enter, or a click on picUpdate, starts a chart download.
 */
#include "charts/charts.h"

#include <algorithm>

#include "charts/new_chart_symbol.h"
#include "docking/available_area.h"
#include "docking/drag_charts.h"
#include "docking/update_docked.h"
#include "platform/core/conversions.h"
#include "platform/runtime.h"
#include "platform/user32.h"
#include "platform/window_keys.h"
#include "settings/always_on_top.h"
#include "settings/caption_bar.h"
#include "settings/dpi.h"
#include "settings/get_string.h"
#include "settings/registry2.h"
#include "ticker/program.h"
#include "ticker/ticker.h"

namespace {

// These are the button codes the mouse handlers receive; only the left and right buttons are acted
// on.
constexpr int kLeftButton = 1, kRightButton = 2;
constexpr Color kLabelColor = RGB(214, 226, 246);
constexpr Color kChartBackdrop = RGB(12, 14, 18);
// picBottom's symbol and period wells end at this pixel column, at either DPI.
constexpr int kWellRightPixel = 138;

// The picture is looked up by the control's name, so each skinned PictureBox's Name must match a
// png under :/skins/charts/.
Picture Skin(const std::string& name) { return Picture::Load(":/skins/charts/" + name + ".png"); }

// The container is set before the position, so left and top are taken within container.
void Place(Control& control, Control& container, float left, float top) {
    control.setContainer(container);
    control.setLeft(left);
    control.setTop(top);
}

}  // namespace

// Only events are wired here. The period menu items just set lblChartType's caption, so choosing a
// period downloads nothing until Update or Enter.
Charts::Charts(Program& program) : Form(program.runtime, "Charts"), program_(program) {
    picExit.OnClick = [this] { picExit_Click(); };
    picUpdate.OnClick = [this] { picUpdate_Click(); };
    picChartType.OnClick = [this] { picChartType_Click(); };
    picSymbol.OnClick = [this] { picSymbol_Click(); };
    mnu1Day.OnClick = [this] { lblChartType.setCaption("1 Day"); };
    mnu5Day.OnClick = [this] { lblChartType.setCaption("5 Day"); };
    mnu1Year.OnClick = [this] { lblChartType.setCaption("1 Year"); };
    lblSymbol.OnMouseDown = [this](int b, int s, float x, float y) { lblSymbol_MouseDown(b, s, x, y); };
    picTop.OnMouseDown = [this](int b, int s, float x, float y) { picTop_MouseDown(b, s, x, y); };
    picTop.OnMouseMove = [this](int b, int s, float x, float y) { picTop_MouseMove(b, s, x, y); };
    picTop.OnMouseUp = [this](int b, int s, float x, float y) { picTop_MouseUp(b, s, x, y); };
    WireButton(picSymbol, picSymbolUp, picSymbolDown);
    WireButton(picChartType, picChartTypeUp, picChartTypeDown);
    WireButton(picUpdate, picUpdateUp, picUpdateDown);
    auto enter = [this](int& keyCode, int shift) { KeyUp(keyCode, shift); };
    OnKeyUp = enter;
    for (PictureBox* control : {&picBottom, &picCharts, &picChartType, &picExit, &picLeft,
                                &picRight, &picSymbol, &picTop, &picUpdate})
        control->OnKeyUp = enter;
}

// The lambdas keep references to the three boxes, which are all members of this form. A press
// shows down's picture and a release restores up's, whatever the click then does.
void Charts::WireButton(PictureBox& button, PictureBox& up, PictureBox& down) {
    button.OnMouseDown = [&button, &down](int, int, float, float) {
        button.setPicture(down.GetPicture());
    };
    button.OnMouseUp = [&button, &up](int, int, float, float) { button.setPicture(up.GetPicture()); };
}

// Both picUpdate_Click, which writes the chart, and Form_Load, which shows it, go through this
// path in the application folder.
std::string Charts::ChartFile() const { return runtime().App().Path + "/chart.gif"; }

// ---- Design ------------------------------------------------------------------------------

void Charts::InitializeComponent() {
    // Sizes are in twips. Form_Load replaces this 3150 by 2395 with the size of the loaded skin.
    borderStyle = BorderStyle::FixedSingle;
    showInTaskbar = false;
    setCaption("Chart Browser");
    setWidth(3150);
    setHeight(2395);
    DesignSkin();

    // picCharts starts under picTop and runs beneath picLeft and picRight. Those strips are
    // declared later, so they draw over its edges.
    picCharts.Move(150, 240, 2895, 1815);
    // While a chart downloads, "Loading..." stands on the chart's own backdrop.
    picCharts.setBackColor(kChartBackdrop);
    // gifCharts exactly fills picCharts and starts hidden; Form_Load shows it only after chart.gif
    // is set.
    gifCharts.setContainer(picCharts);
    gifCharts.Move(0, 0, 2895, 1815);
    gifCharts.setVisible(false);
    gifCharts.setBackColor(kChartBackdrop);
    Place(lblLoading, picCharts, 1130, 680);
    lblLoading.setWidth(735);
    lblLoading.setHeight(195);
    lblLoading.setCaption("Loading...");
    lblLoading.setFont(Font{.Name = "Arial", .Size = 8, .Bold = true});
    lblLoading.setForeColor(kLabelColor);
    lblLoading.setTransparent(true);
    lblLoading.setAlignment(Alignment::Center);
    lblLoading.setAutoSize(true);  // whole, centred on its designed box

    for (Label* label : {&lblSymbol, &lblChartType}) {
        label->setFont(Font{.Name = "Arial", .Size = 7, .Bold = true});
        label->setForeColor(kLabelColor);
        label->setTransparent(true);
        label->setShrinkToFit(true);
        label->setHeight(210);
    }
    Place(lblSymbol, picBottom, 1280, 100);
    Place(lblChartType, picBottom, 1280, 420);
    // The widths are set after the labels are placed, because SpanLabelWells measures from each
    // label's Left.
    SpanLabelWells();
    // mnuChartType serves only as the popup of picChartType, so the top-level item stays hidden.
    mnuChartType.setVisible(false);
}

// The symbol and period labels fill their wells, so a ten-character symbol shows whole.
void Charts::SpanLabelWells() {
    // The well's right pixel is turned into twips and the label's left is subtracted. For example,
    // at 15 twips per pixel a label at 1280 gets 138 * 15 - 1280 = 790 twips.
    for (Label* label : {&lblSymbol, &lblChartType})
        label->setWidth(float(kWellRightPixel) * runtime().TwipsPerPixelX() - label->Left());
}

void Charts::DesignSkin() {
    struct Part {
        PictureBox& box;
        float left, top;
    };
    // Only positions are given here, because AutoSize takes each strip's size from its picture.
    // ApplyLargeFontLayout moves picLeft, picRight and picBottom for 120 DPI.
    for (Part part : {Part{picTop, 0, 0}, Part{picLeft, 0, 240}, Part{picRight, 3020, 240},
                      Part{picBottom, 0, 1660}}) {
        part.box.setLeft(part.left);
        part.box.setTop(part.top);
        part.box.setAutoSize(true);
        part.box.setPicture(Skin(part.box.Name()));
    }
    // picExit and the three buttons are placed inside the strips, so their coordinates are
    // relative to picTop or picBottom.
    Place(picExit, picTop, 2960, 30);
    picExit.setAutoSize(true);
    picExit.setPicture(Skin("picExit"));
    picExit.setToolTipText("Close");

    // The holders must get their pictures before the Button loop below, which copies each up
    // picture into its button.
    for (PictureBox* holder : {&picSymbolUp, &picSymbolDown, &picChartTypeUp, &picChartTypeDown,
                               &picUpdateUp, &picUpdateDown}) {
        holder->setVisible(false);
        holder->setAutoSize(true);
        holder->setPicture(Skin(holder->Name()));
    }
    struct Button {
        PictureBox& box;
        PictureBox& up;
        float left, top;
        const char* tip;
    };
    for (Button button : {Button{picSymbol, picSymbolUp, 100, 80, "Change the Chart Symbol"},
                          Button{picChartType, picChartTypeUp, 100, 380, "Change the Chart Type"},
                          Button{picUpdate, picUpdateUp, 2160, 180, "Update the Chart"}}) {
        Place(button.box, picBottom, button.left, button.top);
        button.box.setAutoSize(true);
        button.box.setPicture(button.up.GetPicture());
        button.box.setToolTipText(button.tip);
    }
}

// ---- Load --------------------------------------------------------------------------------

void Charts::ApplyLargeFontLayout() {
    // This is the 120 DPI layout. Each value replaces one set in InitializeComponent or
    // DesignSkin.
    picLeft.setTop(192);
    picRight.setLeft(2412);
    picRight.setTop(192);
    picCharts.setLeft(120);
    picCharts.setTop(192);
    // AutoSize has already fitted the width to the text, so this centres the label on a 735-twip
    // box at 840. For example, a 615-twip caption goes to 840 + 60 = 900.
    lblLoading.setLeft(840 + (735 - lblLoading.Width()) / 2);
    lblLoading.setTop(480);
    picBottom.setTop(1320);
    picExit.setLeft(2360);
    picExit.setTop(20);
    picSymbol.setLeft(80);
    picSymbol.setTop(65);
    picChartType.setLeft(80);
    picChartType.setTop(300);
    lblSymbol.setLeft(1020);
    lblSymbol.setTop(80);
    lblSymbol.setFontSize(7);
    lblChartType.setLeft(1020);
    lblChartType.setTop(310);
    lblChartType.setFontSize(7);
    // The labels moved left to 1020, so their widths are recomputed to keep ending at the well.
    SpanLabelWells();
    picUpdate.setLeft(1730);
    picUpdate.setTop(140);
}

// Reads a text value under the chart key for the captions. The position instead goes through
// StoredNumber, which can report a value as missing.
std::string Charts::Stored(const char* name) const {
    return GetString::GetStringValue(runtime(), HKEY_CURRENT_USER, Registry2::kChartKey, name);
}

// A chart saved just under the ticker, in either view and at either size, opens just under
// the ticker as it stands now, whichever view or size that is.
void Charts::PlaceFromStoredPosition() {
    auto stored = [this](const char* name) {
        return GetString::StoredNumber(runtime(), HKEY_CURRENT_USER, Registry2::kChartKey, name);
    };
    // Only when both Left and Top are missing does the window count as placeless; if one alone is
    // missing, it is taken as 0.
    std::optional<double> left = stored("Left"), top = stored("Top");
    if (!left && !top) return PlaceDockedToTicker();
    setLeft(float(left.value_or(0)));
    setTop(float(top.value_or(0)));
    Ticker& ticker = program_.ticker();
    // The test is exact float equality against each of the six view heights. For example, with the
    // ticker top at 0, a stored top of 600 and a view height of 600, the chart moves to 0 + the
    // ticker's current Height().
    const std::array<float, 6> heights = ticker.ViewHeights();
    if (std::any_of(heights.begin(), heights.end(),
                    [&](float height) { return Top() - height == ticker.Top(); }))
        setTop(ticker.Top() + ticker.Height());
}

// A window with no place of its own (a fresh profile) opens docked under the ticker, or
// over it where the work area has no room below; the fit that follows moves the pair
// into the work area like any docked pair.
void Charts::PlaceDockedToTicker() {
    Ticker& ticker = program_.ticker();
    RECT area = AvailableArea::WorkAreaTwips(*this);
    // below and above are the two candidate tops, and below wins unless only above fits. For
    // example, with a work area bottom of 9000, a ticker at 8000 of height 600 and a chart of
    // height 2000, 8600 + 2000 overflows while 6000 fits, so the chart goes above.
    float below = ticker.Top() + ticker.Height(), above = ticker.Top() - Height();
    bool roomBelow = below + Height() <= float(area.bottom);
    bool roomAbove = above >= float(area.top);
    Move(ticker.Left(), roomBelow || !roomAbove ? below : above);
    // Setting Docked lets FitDockedPairIntoWorkArea, called next in Form_Load, and FollowTicker
    // treat the two windows as a pair.
    program_.showContents.Docked = true;
}

// A docked pair is fitted by moving the ticker; the chart itself is clamped afterwards.
void Charts::FitDockedPairIntoWorkArea() {
    RECT area = AvailableArea::WorkAreaTwips(*this);
    if (!program_.showContents.Docked) return;
    Ticker& ticker = program_.ticker();
    // This applies when the chart hangs below the ticker and past the work area's bottom. The
    // ticker is lifted so the pair ends at the bottom; for example, a bottom of 9000, a ticker
    // height of 600 and a chart height of 2000 put the ticker at 6400.
    if (ticker.Top() + ticker.Height() + Height() > float(area.bottom) &&
        ticker.Top() + ticker.Height() <= Top())
        ticker.setTop(float(area.bottom) - (Height() + ticker.Height()));
    // A chart whose left edge touches the ticker's right edge, or whose right edge touches its
    // left, counts as beside the ticker.
    bool besideTicker =
        Left() == ticker.Left() + ticker.Width() || Left() == ticker.Left() - Width();
    // When the ticker sits at the top of the work area and the chart is at or above it, the ticker
    // is moved down by the chart's height.
    if (ticker.Top() == float(area.top) && Top() <= ticker.Top() && !besideTicker)
        ticker.setTop(ticker.Top() + Height());
}

void Charts::Form_Load() {
    // everLoaded_ is set first for Form_Terminate's check. ChartBytes starts empty on each load.
    everLoaded_ = true;
    ChartBytes.clear();
    CaptionBar::RemoveCaptionBar(*this);
    // The layout must settle before the form's size is taken from picTop and picBottom. The size
    // must be known before the stored place is checked against the ticker and the work area.
    if (DPI::GetDPI(runtime()) == 120) ApplyLargeFontLayout();
    setWidth(picTop.Width());
    setHeight(picBottom.Top() + picBottom.Height());
    PlaceFromStoredPosition();
    FitDockedPairIntoWorkArea();
    lblSymbol.setCaption(Stored("Symbol"));
    lblChartType.setCaption(Stored("Chart Type"));
    lblLoading.setVisible(false);
    AlwaysOnTop::SetAlwaysOnTop(*this);
    // This shows the chart kept from before without any download; a new chart is fetched only in
    // picUpdate_Click.
    gifCharts.setFileName(ChartFile());
    // The form's own OnKeyUp is handed to the watch on picTop, so the key releases it reports
    // reach KeyUp.
    WatchWindowKeyUp(picTop, OnKeyUp);
    runtime().DoEvents();
    gifCharts.setVisible(true);
    AvailableArea::KeepInAvailableArea(*this);
    Docking::UpdateDockedWithTicker(program_, *this);
}

// ---- Saving ------------------------------------------------------------------------------

void Charts::Save(WithDocked docked) {
    // The key is created before writing, so the first save on a fresh profile has a place to go.
    // The position is stored as text through SingleToText.
    Runtime& rt = runtime();
    Registry2::CreateNewKey(rt, HKEY_CURRENT_USER, Registry2::kChartKey);
    auto store = [&rt](std::string_view name, const std::string& value) {
        Registry2::SetKeyValue(rt, HKEY_CURRENT_USER, Registry2::kChartKey, name, value);
    };
    store("Symbol", lblSymbol.Caption());
    store("Chart Type", lblChartType.Caption());
    store("Left", SingleToText(Left()));
    store("Top", SingleToText(Top()));
    // Docked is written by Unload and picExit, but not by Form_Terminate.
    if (docked == WithDocked::Yes) store("Docked", BooleanToText(Docked));
}

// This handler never sets cancel.
void Charts::Form_Unload(int&) { Save(WithDocked::Yes); }

// The captions and the place outlive the unload, so a window that was ever open saves
// what it last showed; one that never opened has nothing to save.
void Charts::Form_Terminate() {
    if (everLoaded_) Save(WithDocked::No);
}

// ---- Handlers ----------------------------------------------------------------------------

void Charts::picExit_Click() {
    Save(WithDocked::Yes);
    Unload();
}

void Charts::picChartType_Click() { PopupMenu(mnuChartType); }

// The chart changes only after that dialog sets lblSymbol and the user then asks for an update.
void Charts::picSymbol_Click() { program_.newChartSymbol().Show(); }

// The research menu acts on the ticker's current quote, not on the charted symbol.
void Charts::lblSymbol_MouseDown(int button, int, float, float) {
    if (button != kRightButton) return;
    Ticker& ticker = program_.ticker();
    ticker.InfoStock = program_.getSymbol.QuoteSymbol;
    PopupMenu(ticker.ResearchMenu);
}

void Charts::picTop_MouseDown(int button, int, float x, float y) {
    if (button != kLeftButton) return;
    picTop.setMousePointer(MousePointers::vbDefault);
    // The grab point is kept as whole twips, rounded half to even, so 120.5 becomes 120. A value
    // that is not finite or falls outside the int16 range becomes 0.
    FormPosX = RoundToInteger(x).value_or(0);
    FormPosY = RoundToInteger(y).value_or(0);
}

void Charts::picTop_MouseMove(int button, int, float, float) {
    // DragCharts receives only the program, not these coordinates; the grab point is in FormPosX
    // and FormPosY from the press.
    if (button == kLeftButton) DragCharts(program_);
}

void Charts::picTop_MouseUp(int button, int, float, float) {
    if (button == kLeftButton) picTop.setMousePointer(MousePointers::vbDefault);
}

void Charts::KeyUp(int& keyCode, int) {
    // Other keys and the shift state are ignored.
    if (keyCode == KeyCodes::vbKeyReturn) picUpdate_Click();
}
