/*
 * Checks the registry store's key helpers. CaseInsensitiveLess is compared in both directions
 * against FoldedLess, a slow reference that folds only ASCII letters. KeyPath joins a parent and a
 * subkey, or gives nullopt when a name or the depth breaks the limits. Apply runs a sequence of
 * changes on one KeyTable, and after each change Holds confirms the table reflects it.
 */
#include "platform/core/registry_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/registry.h"

namespace {

// The order the store's tables promise: byte by byte after folding A-Z, then the shorter first.
bool FoldedLess(std::string_view a, std::string_view b) {
    // Only the bytes A to Z are folded, so UTF-8 letters keep their case and 'É' never matches
    // 'é'.
    auto fold = [](std::string_view text) {
        std::string folded(text);
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return folded;
    };
    const std::string x = fold(a), y = fold(b);
    // Bytes are compared as unsigned, so 0x80 sorts after 0x7F. When one string is a prefix of the
    // other, lexicographical_compare puts the shorter first.
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
    });
}

TEST(CaseInsensitiveLessTest, OrdersAsFoldedBytesWhereverTheFirstDifferenceFalls) {
    struct Case {
        std::string_view a, b;
    };
    // In the '_' case, '_' is 0x5F while 'A' folds to 'a', which is 0x61. The string with '_'
    // therefore sorts first, although unfolded 'A' (0x41) would sort before '_'.
    const Case cases[] = {
        {"", ""},
        {"", "a"},
        {"Software\\Vesk Ticker", "Software\\Vesk Ticker\\Charts"},
        {"Software\\Vesk Ticker", "software\\vesk ticker"},
        {"Software\\Vesk Ticker\\Charts", "SOFTWARE\\VESK TICKER\\CHARTS"},
        {"Software\\Vesk Ticker\\Charts", "Software\\Vesk Ticker\\Chartz"},
        {"abcdefgH", "abcdefgi"},            // the difference in the last byte of a word
        {"abcdefgh", "abcdefghI"},           // one a whole word, the other a byte longer
        {"abcdefghijklmnoP", "abcdefghijklmnop"},
        {"abcdefgh_", "abcdefghA"},          // '_' lies between the upper and the lower letters
        {"Software\\\xC3\xA9t\xC3\xA9", "Software\\\xC3\x89t\xC3\xA9"},  // UTF-8 is not folded
        {"Software\\\x7F", "Software\\\x80"},  // bytes above 0x7F are unsigned
        {"Software\\Vesk TickeR\\Charts", "Software\\Vesk Ticker\\Chart"},
    };
    const CaseInsensitiveLess less;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + std::string(c.b));
        // Checking both orders also covers equal strings, where both calls must give false.
        EXPECT_EQ(less(c.a, c.b), FoldedLess(c.a, c.b));
        EXPECT_EQ(less(c.b, c.a), FoldedLess(c.b, c.a));
    }
}

TEST(KeyPathTest, JoinsValidNamesAndRefusesWhatTheClassicRegistryRefuses) {
    // A name of 255 bytes is the longest accepted; the case with one more 'k' is refused.
    const std::string longest(255, 'k');
    std::string deepest = "a";
    // "a" followed by 511 "\a" gives 512 levels, the deepest path accepted; one level more is
    // refused, whether it is added to the subkey or comes from the parent.
    for (int level = 2; level <= 512; ++level) deepest += "\\a";
    struct Case {
        std::string parent, subKey;
        std::optional<std::string> path;
    };
    // Leading, trailing or doubled backslashes produce an empty name and are refused. Control
    // bytes such as 0x1F and 0x7F are refused, while UTF-8 bytes pass unchanged.
    const Case cases[] = {
        {"", "", ""},
        {"Software", "", "Software"},
        {"", "Software\\Vesk Ticker", "Software\\Vesk Ticker"},
        {"Software", "Vesk Ticker\\Charts", "Software\\Vesk Ticker\\Charts"},
        {"", "\\Software", std::nullopt},
        {"", "Software\\", std::nullopt},
        {"", "Software\\\\Vesk", std::nullopt},
        {"", longest, longest},
        {"", longest + "k", std::nullopt},
        {"", "Soft\x1Fware", std::nullopt},
        {"", "Soft\x7Fware", std::nullopt},
        {"", "Vesk \xC3\xA9", "Vesk \xC3\xA9"},
        {"", deepest, deepest},
        {"", deepest + "\\a", std::nullopt},
        {"a", deepest, std::nullopt},
        {"a\\a", deepest.substr(4), "a\\a\\" + deepest.substr(4)},
    };
    for (const Case& c : cases) {
        // Only the first 20 bytes of each name go into the trace, which keeps the 255-byte and
        // 1023-byte names out of it.
        SCOPED_TRACE(c.parent.substr(0, 20) + " | " + c.subKey.substr(0, 20));
        EXPECT_EQ(KeyPath(c.parent, c.subKey), c.path);
    }
}

RegistryValue Text(std::string_view text) {
    // Builds REG_SZ data with its terminating zero, so the values match text as the store keeps
    // it.
    RegistryValue value{REG_SZ, {text.begin(), text.end()}};
    value.data.push_back(0);
    return value;
}

// A change tells whether it changed the table, and a name keeps the case it came with first.
TEST(ApplyTest, ChangesOnlyWhatDiffersAndKeepsTheFirstCase) {
    KeyTable keys;
    struct Step {
        KeyChange change;
        bool changed;
    };
    // Each step says whether Apply should report a change. A key that already exists in any case
    // spelling, or a value set again to identical bytes, changes nothing.
    const Step steps[] = {
        {{"Software\\Vesk Ticker", "", std::nullopt}, true},
        {{"software\\vesk ticker", "", std::nullopt}, false},
        {{"Software", "", std::nullopt}, false},  // there below it already
        {{"SOFTWARE\\VESK TICKER", "Left", Text("1500")}, true},
        {{"Software\\Vesk Ticker", "LEFT", Text("1500")}, false},
        {{"Software\\Vesk Ticker", "left", Text("1515")}, true},
        {{"Software\\Vesk Ticker\\Charts", "Top", Text("0")}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change.key + " " + step.change.name);
        EXPECT_EQ(Apply(keys, step.change).has_value(), step.changed);
        EXPECT_TRUE(Holds(keys, step.change));
    }
    // The table holds only the main key and Charts; the ancestor "Software" does not get an entry
    // of its own.
    ASSERT_EQ(keys.size(), 2u);
    // The lowercase lookup finds the entry because the table orders names without case, while the
    // stored name keeps the spelling of the first step.
    const auto& main = *keys.find("software\\vesk ticker");
    EXPECT_EQ(main.first, "Software\\Vesk Ticker");
    ASSERT_EQ(main.second.size(), 1u);
    // The value keeps the spelling "Left" from the first time it was set, but holds the bytes of
    // the last change, "1515".
    EXPECT_EQ(main.second.begin()->first, "Left");
    EXPECT_EQ(main.second.begin()->second, Text("1515"));
}

}  // namespace
