// The ticker's two popup menus, its skin buttons and the research pages.

#include "charts/charts.h"
#include "dialogs/about.h"
#include "dialogs/update_checker.h"
#include "platform/runtime.h"
#include "platform/text_case.h"
#include "platform/user32.h"
#include "ticker/config.h"
#include "symbols/symbol_editor.h"
#include "ticker/program.h"
#include "ticker/ticker.h"

namespace {
constexpr int kRightButton = 2;
}

// Connects the skin buttons, the options items and the research items. Each research item builds
// its path only when it is clicked, so it uses the InfoStock that the latest right click stored.
void Ticker::WireMenus() {
    picOptions.OnMouseDown = [this](int b, int s, float x, float y) { picOptions_MouseDown(b, s, x, y); };
    qCurrentStock.OnMouseDown = [this](int b, int s, float x, float y) {
        qCurrentStock_MouseDown(b, s, x, y);
    };
    picChart.OnClick = [this] { picChart_Click(); };
    picSymbolEditor.OnClick = [this] { picSymbolEditor_Click(); };
    ChartBrowserMenuItem.OnClick = [this] { ChartBrowserMenuItem_Click(); };
    SymbolManagerMenuItem.OnClick = [this] { SymbolManagerMenuItem_Click(); };
    AlwaysOnTopMenuItem.OnClick = [this] { AlwaysOnTopMenuItem_Click(); };
    PauseMenuItem.OnClick = [this] { PauseMenuItem_Click(); };
    ExitMenuItem.OnClick = [this] { ExitMenuItem_Click(); };
    picExit.OnMouseUp = [this](int b, int s, float x, float y) { picExit_MouseUp(b, s, x, y); };
    AboutMenuItem.OnClick = [this] { program_.about().Show(); };
    ConfiguartionMenuItem.OnClick = [this] { program_.config().Show(); };
    CheckforUpdatesMenuItem.OnClick = [this] { program_.updateChecker().Show(); };

    // Each click handler holds a reference to a host string inside program_.hosts, not a copy, so
    // it reads the host as it stands at click time.
    const ServiceHosts& hosts = program_.hosts;
    auto page = [this](Menu& item, const std::string& host, std::function<std::string()> path) {
        item.OnClick = [this, &host, path] { OpenResearchPage(host, path()); };
    };
    // The News, Company Profile, SEC, Research and Insider paths put this first character of the
    // symbol before the symbol itself: for MSFT the path has the form /n/<first>/MSFT.html.
    auto first = [this] { return FirstCharacter(InfoStock); };
    // Builds a chart path such as /q?s=MSFT&d=5d for the Large five-day item; the period is a
    // string literal, so the captured pointer stays valid.
    auto chart = [this](const char* period) {
        return [this, period] { return "/q?s=" + InfoStock + "&d=" + period; };
    };
    page(NewsMenuItem, hosts.ResearchHost, [=, this] { return "/n/" + first() + "/" + InfoStock + ".html"; });
    page(SOneDayMenuItem, hosts.ChartPageHost, chart("1b"));
    page(SFiveDayMenuItem, hosts.ChartPageHost, chart("2b"));
    page(SOneYearMenuItem, hosts.ChartPageHost, chart("0b"));
    page(LOneDayMenuItem, hosts.ChartPageHost, chart("1d"));
    page(LFiveDayMenuItem, hosts.ChartPageHost, chart("5d"));
    page(LThreeMonthMenuItem, hosts.ChartPageHost, chart("3m"));
    page(LOneYearMenuItem, hosts.ChartPageHost, chart("1y"));
    page(LTwoYearMenuITem, hosts.ChartPageHost, chart("2y"));
    page(LFiveYearMenuITem, hosts.ChartPageHost, chart("5y"));
    page(MessageBoardMenuItem, hosts.MessageBoardHost, [this] { return "/?action=q&board=" + InfoStock; });
    page(CompanyProfileMenuItem, hosts.ResearchHost,
         [=, this] { return "/p/" + first() + "/" + InfoStock + ".html"; });
    page(SECMenuItem, hosts.ResearchHost, [=, this] { return "/e/l/" + first() + "/" + InfoStock + ".html"; });
    page(ResearchMenuItem, hosts.ResearchHost,
         [=, this] { return "/z/a/" + first() + "/" + InfoStock + ".html"; });
    page(InsiderMenuItem, hosts.ResearchHost, [=, this] { return "/t/" + first() + "/" + InfoStock + ".html"; });
}

// The symbol goes into the address exactly as shown, spaces and all.
void Ticker::OpenResearchPage(const std::string& host, const std::string& path) {
    runtime().user32().ShellExecuteA(hWnd(), "open", "http://" + host + path, "", "",
                                     SW_SHOWNORMAL);
}

// Any button opens the menu. The Pause caption and the three check marks are refreshed from the
// current state first. Always On Top is checked when AlwaysOnTop is false, because that field is
// true when the window is not topmost.
void Ticker::picOptions_MouseDown(int, int, float, float) {
    PauseMenuItem.setCaption(Pause ? "&Resume" : "&Pause");
    AlwaysOnTopMenuItem.setChecked(!AlwaysOnTop);
    ChartBrowserMenuItem.setChecked(program_.loadedCharts() != nullptr);
    SymbolManagerMenuItem.setChecked(program_.loadedSymbolEditor() != nullptr);
    PopupMenu(PMenu);
}

void Ticker::Label1_MouseDown(int button, int, float x, float y) {
    if (button == kRightButton) {
        // InfoStock is set before the popup, so whichever research item is chosen reads this
        // symbol.
        InfoStock = Label1.Caption();
        PopupMenu(ResearchMenu);
        return;
    }
    // Other buttons fall through to the drag path, and LabelMouseDown acts only on the left
    // button.
    LabelMouseDown(Label1, button, x, y);
}

void Ticker::qCurrentStock_MouseDown(int button, int, float, float) {
    // Only a right click does anything here; the Full view's symbol value starts no drag.
    if (button != kRightButton) return;
    InfoStock = qCurrentStock.Caption();
    PopupMenu(ResearchMenu);
}

void Ticker::picChart_Click() { program_.charts().Show(); }

void Ticker::picSymbolEditor_Click() { program_.symbolEditor().Show(); }

// The check mark was set from the window's loaded state just before the menu popped up.
void Ticker::ChartBrowserMenuItem_Click() {
    if (ChartBrowserMenuItem.Checked()) {
        // Unloading closes the chart window rather than just hiding it, so isLoaded and
        // loadedCharts no longer report it.
        program_.charts().Unload();
        ChartBrowserMenuItem.setChecked(false);
    } else {
        program_.charts().Show();
        ChartBrowserMenuItem.setChecked(true);
    }
}

void Ticker::SymbolManagerMenuItem_Click() {
    if (SymbolManagerMenuItem.Checked()) {
        program_.symbolEditor().Unload();
        SymbolManagerMenuItem.setChecked(false);
    } else {
        program_.symbolEditor().Show();
        SymbolManagerMenuItem.setChecked(true);
    }
}

void Ticker::AlwaysOnTopMenuItem_Click() {
    User32& user32 = runtime().user32();
    // The field is read before it is flipped: starting from true (not topmost), the call makes the
    // window topmost and AlwaysOnTop becomes false.
    user32.SetWindowPos(hWnd(), AlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE);
    AlwaysOnTop = !AlwaysOnTop;
}

void Ticker::PauseMenuItem_Click() { TogglePause(); }
