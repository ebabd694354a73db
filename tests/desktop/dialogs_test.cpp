// Dialogs on a real desktop: where the keyboard focus goes when one closes.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "charts/charts.h"
#include "charts/new_chart_symbol.h"
#include "charts/symbol_lookup.h"
#include "support/desktop_fixture.h"
#include "support/mouse_events.h"
#include "support/wait_until.h"
#include "ticker/program.h"
#include "ticker/ticker.h"

namespace {

constexpr int kWaitMs = 5000;

class DialogsTest : public DesktopTest {
protected:
    // Whether the form's window has the keyboard, for Qt and, under a manager, for it too.
    bool Active(const Form& form) {
        return TopLevel(form)->isActiveWindow() &&
               (!GetParam() || x().ActiveWindow() == XId(form));
    }
    bool AwaitActive(const Form& form) {
        return WaitUntil([&] { return Active(form); }, kWaitMs);
    }
};

// After the Symbol Lookup dialog's search, what the user types goes to the New Chart
// Symbol dialog that opened it, still open.
TEST_P(DialogsTest, ClosingADialogGivesTheFocusBackToItsOpener) {
    Ticker& ticker = ShowTicker();
    Click(ticker.picChart.Widget());
    Charts& charts = program().charts();
    Click(charts.picSymbol.Widget());
    NewChartSymbol& symbol = program().newChartSymbol();
    ASSERT_TRUE(AwaitActive(symbol));
    Click(symbol.lblSymbolLookup.Widget());
    SymbolLookup& lookup = program().symbolLookup();
    ASSERT_TRUE(AwaitActive(lookup));

    QTest::keyClicks(QApplication::focusWidget(), "big blue");
    PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return !lookup.Loaded(); }, kWaitMs));
    ASSERT_EQ(desktop.urls.size(), 1u);
    EXPECT_TRUE(AwaitActive(symbol)) << "the focus went elsewhere than the New Chart Symbol dialog";
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), "ibm");
    EXPECT_EQ(symbol.txtTickerSymbol.Text(), "ibm");
}

VESK_ON_EVERY_DESK(DialogsTest);

}  // namespace
