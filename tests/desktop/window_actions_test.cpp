// What the window manager lets the user do to the program's windows of a fixed size.
#include <algorithm>
#include <string>
#include <vector>

#include "support/desktop_fixture.h"
#include "support/mouse_events.h"
#include "support/wait_until.h"
#include "symbols/new_symbol.h"
#include "symbols/symbol_editor.h"
#include "ticker/config.h"
#include "ticker/program.h"
#include "ticker/ticker.h"

namespace {

constexpr int kWaitMs = 5000;

class WindowActionsTest : public DesktopTest {
protected:
    // The actions the manager allows the form's window, once it has taken it on; none bare.
    std::vector<std::string> Allowed(const Form& form) {
        if (!GetParam()) return {};
        const uint32_t window = XId(form);
        EXPECT_TRUE(WaitUntil([&] { return x().Managed(window); }, kWaitMs)) << form.Caption();
        return x().AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
    }
    void ExpectFixed(const Form& form) {
        const std::vector<std::string> allowed = Allowed(form);
        auto allows = [&](const char* action) {
            return std::find(allowed.begin(), allowed.end(), action) != allowed.end();
        };
        EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_HORZ")) << form.Caption();
        EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_VERT")) << form.Caption();
        // Openbox withholds minimizing only from toolbars, menus, splash screens, docks and
        // desktops, which task lists leave out; it ignores the Motif hints that say no.
        if (GetParam() != Manager::Openbox) {
            EXPECT_FALSE(allows("_NET_WM_ACTION_MINIMIZE")) << form.Caption();
        }
    }
    void ExpectInTaskList(const Form& form) {
        EXPECT_FALSE(x().Holds(XId(form), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"))
            << form.Caption();
    }
};

TEST_P(WindowActionsTest, FixedWindowsCannotBeMaximizedAndTheSymbolWindowsStayInTheTaskList) {
    Ticker& ticker = ShowTicker();
    desktop.menuChoices = {"ConfiguartionMenuItem"};
    Click(ticker.picOptions.Widget());
    Config& config = program().config();
    ASSERT_TRUE(config.Visible());
    ExpectFixed(config);

    SymbolEditor& editor = program().symbolEditor();
    editor.Show();
    ExpectFixed(editor);
    ExpectInTaskList(editor);

    editor.AddSymbolMenuItem_Click();
    NewSymbol& newSymbol = program().newSymbol();
    ASSERT_TRUE(newSymbol.Visible());
    ExpectFixed(newSymbol);
    ExpectInTaskList(newSymbol);
}

VESK_ON_EVERY_DESK(WindowActionsTest);

}  // namespace
