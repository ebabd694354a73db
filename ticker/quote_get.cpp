/*
 * Turns the symbol under the list cursor into one quote request and shows the reply in the
 * ticker's labels. PrepareQuoteSymbol moves the cursor and sets the captions. BuildQuoteRequest
 * puts the captions on the labels, swaps in the service's symbol and builds QuoteURL. GetQuote
 * fetches that URL, splits the reply at commas and fills the value labels, colouring the change by
 * its sign. The 30-year bond has its own display path, and a fetch given up through GiveUpFetch
 * leaves the ticker untouched.
 */
#include "ticker/quote_get.h"

#include <algorithm>

#include "platform/core/conversions.h"
#include "platform/font.h"
#include "platform/text_case.h"
#include "ticker/program.h"
#include "ticker/ticker.h"

namespace {

struct IndexEntry {
    const char* stored;
    const char* caption;
    const char* title;
};

constexpr IndexEntry kIndexEntries[] = {
    {"DJIA", "DJIA", "DJIA"},
    {"NASDAQ", "NASDAQ", "NASDAQ"},
    {"S&P 500", "S&&P 500", "S&&P 500"},
    {"30YR", "30 YR", "30 YR BOND"},
};

// The quote service's symbols for the index entries, tested in this order.
constexpr std::pair<const char*, const char*> kServiceSymbols[] = {
    {"DJIA", "^DJI"}, {"NASDAQ", "^IXIC"}, {"S&&P 500", "^SPC"}, {"30YR", "^TYX"}};

// BuildQuoteRequest rewrites the cursor's symbol to the service's, so GetQuote tells the bond by
// this service symbol, not by the stored 30YR.
constexpr const char* kBond = "^TYX";

// Cuts text at commas into fields, the way both the reply and the colour texts are cut:
// nothing when there is no comma, at most `limit` fields.
template <class Store>
void CutAtCommas(const std::string& text, size_t limit, Store store) {
    if (text.empty() || text.find(',') == std::string::npos) return;
    // The closing comma ends the last field like the others: "a,b" becomes "a,b," and yields the
    // fields a and b.
    std::string rest = text + ",";
    size_t start = 0;
    for (size_t field = 0; field < limit; ++field) {
        size_t comma = rest.find(',', start);
        if (comma == std::string::npos) return;
        if (!store(field, rest.substr(start, comma - start))) return;
        start = comma + 1;
    }
}

}  // namespace

void QuoteGet::PrepareQuoteSymbol() {
    Ticker& ticker = program_.ticker();
    GetSymbol& cursor = program_.getSymbol;
    // The first call after FirstQuote is set keeps the cursor where it is, so a load shows the
    // record it opened on; later calls move on.
    if (ticker.FirstQuote) {
        ticker.FirstQuote = false;
    } else {
        cursor.NextStockRecord();
    }
    SymbolCaption = SymbolTitle = cursor.QuoteSymbol;
    // An index entry overrides the symbol's own text: a stored 30YR shows as 30 YR in the strip
    // and 30 YR BOND in the Full view.
    for (const IndexEntry& entry : kIndexEntries) {
        if (cursor.QuoteSymbol == entry.stored) {
            SymbolCaption = entry.caption;
            SymbolTitle = entry.title;
        }
    }
    // The doubled form is what kServiceSymbols matches, so BuildQuoteRequest then turns it into
    // ^SPC.
    if (cursor.QuoteSymbol == "S&P 500") cursor.QuoteSymbol = "S&&P 500";
}

namespace {
void ClearValues(Ticker& ticker) {
    for (Label* value : {&ticker.qLastPrice, &ticker.qChange, &ticker.qOpenPrice,
                         &ticker.qDailyHigh, &ticker.qDailyLow, &ticker.qVolume})
        value->setCaption("");
}
}  // namespace

void QuoteGet::ShowNoSymbol() {
    Ticker& ticker = program_.ticker();
    QuoteURL.clear();
    ClearValues(ticker);
    for (Label* label : {&ticker.qCurrentStock, &ticker.Label1, &ticker.Label2, &ticker.Label3}) {
        label->setCaption("");
        label->setToolTipText("");
    }
}

void QuoteGet::BuildQuoteRequest() {
    Ticker& ticker = program_.ticker();
    GetSymbol& cursor = program_.getSymbol;
    ticker.qCurrentStock.setCaption(SymbolTitle);
    ClearValues(ticker);
    ticker.Label1.setCaption(SymbolCaption);
    ticker.Label2.setCaption("Loading...");
    ticker.Label3.setCaption("");
    ticker.Label1.setToolTipText(cursor.QuoteSymbolName);
    ticker.qCurrentStock.setToolTipText(cursor.QuoteSymbolName);
    for (const auto& [stored, service] : kServiceSymbols)
        if (cursor.QuoteSymbol == stored) cursor.QuoteSymbol = service;
    QuoteURL = "http://" + program_.hosts.QuoteHost + "/d/quotes.csv?s=" + cursor.QuoteSymbol +
               "&f=sl1d1t1c1ohgv&e=.csv";
}

void QuoteGet::SplitQuoteLine(std::string& reply) {
    // Clearing first keeps fields of an earlier, longer reply from showing with this one.
    QuoteFields.fill("");
    if (reply.empty() || reply.find(',') == std::string::npos) return;
    CutAtCommas(reply, QuoteFields.size(), [this](size_t field, std::string text) {
        QuoteFields[field] = std::move(text);
        return true;
    });
    reply += ",";
}

// Takes at most four parts, and an empty or comma-less text leaves them untouched and returns
// true. For "255,0,0" the parts become 255, 0 and 0, and the fourth keeps its old value.
bool QuoteGet::ParseRGB(const std::string& color, std::array<int16_t, 4>& parts) {
    bool numbers = true;
    CutAtCommas(color, parts.size(), [&](size_t field, const std::string& text) {
        auto value = TextToInteger(text);
        if (!value) return numbers = false;
        parts[field] = *value;
        return true;
    });
    return numbers;
}

uint32_t ColorOf(const std::array<int16_t, 4>& parts) {
    // Values out of range are pinned, so -5 gives 0 and 300 gives 255; the fourth part is not
    // used.
    auto channel = [](int16_t value) { return std::clamp<int>(value, 0, 255); };
    return RGB(channel(parts[0]), channel(parts[1]), channel(parts[2]));
}

void QuoteGet::GiveUpFetch() {
    // GetQuote compares this count across its fetch, so bumping it before the cancel marks the
    // waiting fetch as given up.
    ++fetchesGivenUp_;
    program_.ticker().inetQuotes.Cancel();
}

QuoteFetch QuoteGet::GetQuote() {
    Ticker& ticker = program_.ticker();
    // No request yet: an empty list shows blank values.
    if (QuoteURL.empty()) return QuoteFetch::Done;
    const unsigned givenUpBefore = fetchesGivenUp_;
    std::string reply = ticker.inetQuotes.OpenURL(QuoteURL);
    // The reply of a given-up fetch is dropped and no label is touched, because the window may
    // have been reloaded meanwhile.
    if (fetchesGivenUp_ != givenUpBefore) return QuoteFetch::GivenUp;
    QuoteReply = std::move(reply);
    if (QuoteReply.empty() || QuoteReply == "<invalid address>") {
        ticker.Label2.setCaption("Error");
        return QuoteFetch::Done;
    }
    SplitQuoteLine(QuoteReply);

    const std::string& change = QuoteFields[4];
    if (!change.empty()) {
        // The change's first character picks the colour text; a failed parse still applies the
        // parts it kept.
        const std::string& color = change[0] == '+'   ? ticker.positivecolor
                                   : change[0] == '-' ? ticker.negativecolor
                                                      : ticker.textcolor;
        ParseChangeRGB(color);
        ticker.Label3.setForeColor(ColorOf(ChangeRGB));
        ticker.qChange.setForeColor(ColorOf(ChangeRGB));
    }

    if (program_.getSymbol.QuoteSymbol == kBond) {
        ShowBondQuote();
        return QuoteFetch::Done;
    }
    ticker.Label3.setCaption(QuoteFields[4]);
    ticker.Label3.setToolTipText(QuoteFields[4]);
    ticker.qLastPrice.setCaption(QuoteFields[1]);
    ticker.qChange.setCaption(QuoteFields[4]);
    ticker.qOpenPrice.setCaption(QuoteFields[5]);
    ticker.qDailyHigh.setCaption(QuoteFields[6]);
    ticker.qDailyLow.setCaption(QuoteFields[7]);
    ticker.qVolume.setCaption(QuoteFields[8]);
    ticker.Label2.setCaption(QuoteFields[1]);
    ticker.Label2.setToolTipText(QuoteFields[1]);
    ChangeSign = FirstCharacter(QuoteFields[4]);
    return QuoteFetch::Done;
}

// The service gives the 30-year bond at ten times its yield in percent.
void QuoteGet::ShowBondQuote() {
    Ticker& ticker = program_.ticker();
    ChangeSign = FirstCharacter(QuoteFields[4]);
    // A field that is not a number leaves its label as the request step left it.
    enum class AlsoTooltip { No, Yes };
    auto show = [this](size_t field, std::initializer_list<Label*> labels,
                       AlsoTooltip tooltip = AlsoTooltip::No) {
        auto value = TextToDouble(QuoteFields[field]);
        if (!value) return;
        // The service's figure is scaled by a tenth, so 48.5 becomes 4.85 before the percent sign
        // is added.
        std::string text = DoubleToText(*value * 0.1) + "%";
        for (Label* label : labels) {
            label->setCaption(text);
            if (tooltip == AlsoTooltip::Yes) label->setToolTipText(text);
        }
    };
    show(4, {&ticker.Label3}, AlsoTooltip::Yes);
    show(1, {&ticker.qLastPrice});
    show(4, {&ticker.qChange});
    show(5, {&ticker.qOpenPrice});
    show(6, {&ticker.qDailyHigh});
    show(7, {&ticker.qDailyLow});
    ticker.qVolume.setCaption(QuoteFields[8]);
    show(1, {&ticker.Label2}, AlsoTooltip::Yes);
    // The conversion drops a leading "+"; put the sign back.
    if (FirstCharacter(ticker.Label3.Caption()) != ChangeSign) {
        // For a change of "+2.5" the label reads 0.25%, which lacks the "+", so it becomes +0.25%.
        ticker.Label3.setCaption(ChangeSign + ticker.Label3.Caption());
        ticker.Label3.setToolTipText(ChangeSign + ticker.Label3.ToolTipText());
        ticker.qChange.setCaption(ChangeSign + ticker.qChange.Caption());
    }
}

std::string ReplaceText(std::string text, const std::string& find, const std::string& replacement) {
    // An empty find would match everywhere without advancing, so the text is returned as it is.
    if (find.empty()) return text;
    size_t at = text.find(find);
    while (at != std::string::npos) {
        text.replace(at, find.size(), replacement);
        // Searching on after the inserted text means replacing & with && turns S&P into S&&P
        // instead of looping forever.
        at = text.find(find, at + replacement.size());
    }
    return text;
}
