#pragma once
// The quote cycle: the symbol under the cursor becomes one request to the quote service,
// whose one-line reply is split at commas and shown in the ticker, the change coloured by
// its sign. The callers run PrepareQuoteSymbol, BuildQuoteRequest and GetQuote in a fixed
// order, so the captions and the request already belong to the next symbol to fetch.

#include <array>
#include <cstdint>
#include <string>

class Program;

// What became of a quote's fetch: done (its reply or "Error" shown, or nothing to ask), or
// given up by a reload of the ticker while it waited, so that its caller leaves the
// reloaded window alone.
enum class QuoteFetch { Done, GivenUp };

class QuoteGet {
public:
    explicit QuoteGet(Program& program) : program_(program) {}

    // A quote is one short line; a longer reply is refused before it can hold up the window.
    static constexpr int64_t kMaxReplyBytes = 64 * 1024;

    std::string SymbolCaption;  // for Label1 (Shade view)
    std::string SymbolTitle;    // for qCurrentStock (Full view)
    std::string QuoteURL;
    std::string QuoteReply;
    std::array<std::string, 10> QuoteFields;
    std::string ChangeSign;
    std::array<int16_t, 4> TextRGB{};
    std::array<int16_t, 4> ChangeRGB{};

    void PrepareQuoteSymbol();
    void BuildQuoteRequest();
    QuoteFetch GetQuote();
    // For the ticker's unload: the fetch on its way is given up, and the reloaded window
    // asks afresh.
    void GiveUpFetch();
    // For a record that is no longer in the file: no request, and the ticker looks as it
    // does for an empty list.
    void ShowNoSymbol();

    // Fills QuoteFields from a reply line; appends the closing comma to reply.
    void SplitQuoteLine(std::string& reply);
    // Fill TextRGB / ChangeRGB from "r,g,b"; false when a part is not a number (the parts
    // before it are kept).
    bool ParseTextRGB(const std::string& color) { return ParseRGB(color, TextRGB); }
    bool ParseChangeRGB(const std::string& color) { return ParseRGB(color, ChangeRGB); }

private:
    static bool ParseRGB(const std::string& color, std::array<int16_t, 4>& parts);
    void ShowBondQuote();

    Program& program_;
    unsigned fetchesGivenUp_ = 0;
};

// Text with every occurrence of find replaced; the inserted text is never searched again.
std::string ReplaceText(std::string text, const std::string& find, const std::string& replacement);

// The colour of three parsed parts, each kept within 0..255.
uint32_t ColorOf(const std::array<int16_t, 4>& parts);
