// A reload of the ticker while a quote is on its way, by Configuration's OK and
// by the Symbol Manager's saves, against a slow server: the reloaded ticker starts its
// cycle over and never shows the quote that was on its way.
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUrlQuery>

#include "support/mouse_events.h"
#include "support/ticker_fixture.h"
#include "support/wait_until.h"
#include "symbols/symbol_editor.h"
#include "ticker/config.h"
#include "ticker/ticker.h"

namespace {

constexpr int kDeadlineMs = 30000;

// The quote of symbol "Sn" has the last price "n.00", so that a price names its symbol.
QByteArray QuoteOf(const QByteArray& target) {
    const QUrl url(QString::fromLatin1(target));
    const QByteArray symbol = QUrlQuery(url).queryItemValue("s").toLatin1();
    const QByteArray n = symbol.mid(1);
    return "\"" + symbol + "\"," + n + ".00,\"12/10/2026\",\"4:01pm\",+0.0" + n + "," + n +
           ".00," + n + ".00," + n + ".00,100\r\n";
}

QAction* ActionCalled(const QWidget* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Clicks the menu on the menu bar of widget's window, then the item in the menu it opens.
void ChooseFromMenuBar(QWidget* widget, const QString& menu, const QString& item) {
    auto* bar = widget->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* top = ActionCalled(bar, menu);
    ASSERT_NE(top, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* popup = top->menu();
    ASSERT_TRUE(popup->isVisible());
    QAction* entry = ActionCalled(popup, item);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(entry).center());
}

enum class ReloadBy { ConfigurationOk, SymbolManagerYes, SymbolManagerFileSave };

struct Reload {
    ReloadBy by;
    const char* name;
    std::vector<std::string> requestsAfter;  // up to the second symbol's
};

void PrintTo(const Reload& reload, std::ostream* out) { *out << reload.name; }

class ReloadTest : public TickerTest {
protected:
    ReloadTest() {
        WriteSymbols({{"S1", "One"}, {"S2", "Two"}, {"S3", "Three"},
                      {"S4", "Four"}, {"S5", "Five"}, {"S6", "Six"}});
        StoreSetting("Interval", "0");  // every tick asks
        TestHttpServer::Route slow;
        slow.delayMs = 200;
        slow.bodyFor = QuoteOf;
        server.setRoute("/d/quotes.csv", slow);
    }

    // What the two views show, as "caption price".
    std::vector<std::string> Shown() {
        Ticker& ticker = program().ticker();
        return {ticker.Label1.Caption() + " " + ticker.Label2.Caption(),
                ticker.qCurrentStock.Caption() + " " + ticker.qLastPrice.Caption()};
    }

    // The user's way to the reload, from the window already open where one is needed.
    void ReloadByTheUser(ReloadBy by) {
        switch (by) {
        case ReloadBy::ConfigurationOk:
            desktop.menuChoices = {"ConfiguartionMenuItem"};
            Click(program().ticker().picOptions.Widget());
            Click(program().config().Command1.Widget());
            break;
        case ReloadBy::SymbolManagerYes:
            desktop.answers = {MsgBox::vbYes};
            Click(program().symbolEditor().cmdOK.Widget());
            break;
        case ReloadBy::SymbolManagerFileSave:
            ChooseFromMenuBar(program().symbolEditor().cmdOK.Widget(), "&File", "&Save");
            break;
        }
    }

    // The reload comes from the event loop, as a click does, while the quote of symbol is on
    // its way.
    void ReloadWhileOnItsWay(const std::string& symbol, ReloadBy by) {
        server.onRequest = [this, symbol, by](const QByteArray&) {
            if (requestsBefore_ || RequestedSymbols().back() != symbol) return;
            requestsBefore_ = RequestedSymbols().size();
            QTimer::singleShot(0, &context_, [this, by] {
                ReloadByTheUser(by);
                shownAfterReload_ = Shown();
            });
        };
    }

    // The reloaded ticker shows the first quote at once, then asks as requestsAfter says,
    // and what it shows on the way pairs each price with its own symbol.
    void ExpectTheCycleStartedOver(const std::vector<std::string>& requestsAfter) {
        std::vector<std::string> wrong;
        auto watch = [&] {
            for (const std::string& shown : Shown()) {
                const std::string caption = shown.substr(0, shown.find(' '));
                const std::string price = shown.substr(shown.find(' ') + 1);
                // The Full view's values are blank while the strip says "Loading...".
                const bool waiting = price.empty() || price == "Loading...";
                const bool own = waiting || price == caption.substr(1) + ".00";
                if (!own && (wrong.empty() || wrong.back() != shown)) wrong.push_back(shown);
            }
        };
        ASSERT_TRUE(WaitUntil(
            [&] {
                watch();
                return requestsBefore_ &&
                       RequestedSymbols().size() >= requestsBefore_ + requestsAfter.size() &&
                       program().ticker().Label2.Caption() != "Loading...";
            },
            kDeadlineMs));
        const std::vector<std::string> requested = RequestedSymbols();
        EXPECT_EQ(std::vector<std::string>(requested.begin() + long(requestsBefore_), requested.end()),
                  requestsAfter);
        EXPECT_EQ(shownAfterReload_, (std::vector<std::string>{"S1 1.00", "S1 1.00"}));
        EXPECT_EQ(Shown(), (std::vector<std::string>{"S2 2.00", "S2 2.00"}));
        EXPECT_EQ(wrong, std::vector<std::string>{});
    }

private:
    QObject context_;
    size_t requestsBefore_ = 0;  // requests up to the one on its way at the reload
    std::vector<std::string> shownAfterReload_;
};

class ReloadDuringRefreshTest : public ReloadTest, public ::testing::WithParamInterface<Reload> {};

TEST_P(ReloadDuringRefreshTest, TheReloadedTickerAsksForTheFirstSymbolThenTheSecond) {
    const Reload reload = GetParam();
    Ticker& ticker = ShowTicker();
    if (reload.by != ReloadBy::ConfigurationOk) {
        Click(ticker.picSymbolEditor.Widget());
        ASSERT_TRUE(program().symbolEditor().Visible());
    }
    ReloadWhileOnItsWay("S3", reload.by);
    ExpectTheCycleStartedOver(reload.requestsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Reloads, ReloadDuringRefreshTest,
    ::testing::Values(Reload{ReloadBy::ConfigurationOk, "ConfigurationOk", {"S1", "S2"}},
                      Reload{ReloadBy::SymbolManagerYes, "SymbolManagerYes", {"S1", "S2"}},
                      // File > Save fetches the first quote once more.
                      Reload{ReloadBy::SymbolManagerFileSave, "SymbolManagerFileSave",
                             {"S1", "S1", "S2"}}),
    [](const ::testing::TestParamInfo<Reload>& param) { return std::string(param.param.name); });

// The ticker is already shown while its load waits for the first quote.
TEST_F(ReloadTest, AReloadDuringTheFirstFetchStartsTheCycleOverToo) {
    ReloadWhileOnItsWay("S1", ReloadBy::ConfigurationOk);
    ShowTicker();
    ExpectTheCycleStartedOver({"S1", "S2"});
}

}  // namespace
