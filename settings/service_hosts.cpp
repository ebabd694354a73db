/*
 * Reads the hosts file whole, up to a size limit, and parses it line by line into section, key and
 * value entries, stopping at the first malformed line. Then, for each known key in turn, the last
 * entry of that key in the Hosts section is checked. A valid value replaces the built-in default,
 * and an invalid one is named in the problem text. A missing file is silent, while an unreadable
 * or malformed one keeps every default and reports why.
 */
#include "settings/service_hosts.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/core/regular_file.h"
#include "platform/core/text_trim.h"

namespace {

constexpr std::string_view kSection = "Hosts";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int64_t kMaxFileBytes = 64 << 10;  // far above any hosts file; stops /dev/zero

struct HostKey {
    std::string_view name;
    // A pointer to a member lets one loop over the table fill whichever field a key names.
    std::string ServiceHosts::*member;
};

const HostKey kHostKeys[] = {
    {"QuoteHost", &ServiceHosts::QuoteHost},
    {"ChartHostA", &ServiceHosts::ChartHostA},
    {"ChartHostB", &ServiceHosts::ChartHostB},
    {"ResearchHost", &ServiceHosts::ResearchHost},
    {"ChartPageHost", &ServiceHosts::ChartPageHost},
    {"MessageBoardHost", &ServiceHosts::MessageBoardHost},
    {"MakerHost", &ServiceHosts::MakerHost},
    {"MakerWebHost", &ServiceHosts::MakerWebHost},
};

bool isHostName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.' && c != '-') return false;
    }
    return true;
}

bool isPort(std::string_view text) {
    // More than five characters cannot be a port in range. from_chars takes no sign, so "+80"
    // fails; "80x" fails the end check, and "0" or "70000" fails the range.
    if (text.empty() || text.size() > 5) return false;
    unsigned port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc{} && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

bool isServiceHost(std::string_view value) {
    const auto colon = value.find(':');
    // Only the first colon splits the value: "a:b:1" leaves "b:1" as the port, which is rejected.
    if (colon == std::string_view::npos) return isHostName(value);
    return isHostName(value.substr(0, colon)) && isPort(value.substr(colon + 1));
}

struct Entry {
    std::string section;
    std::string key;
    std::string value;
};

struct Parse {
    std::vector<Entry> entries;
    int malformedLine = 0;  // the first line that is none of the INI forms, from 1
};

Parse parseIni(std::istream& in) {
    Parse parse;
    std::string section;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view text = line;
        // A byte order mark is skipped on the first line only; anywhere else it makes the line
        // malformed or part of a key.
        if (number == 1 && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        text = Trimmed(text);
        if (text.empty() || text.front() == ';' || text.front() == '#') continue;
        // The brackets must both be there, so "[Hosts]" sets the section and "[Hosts" is read as a
        // key line without '=', which is malformed.
        if (text.front() == '[' && text.back() == ']') {
            // Entries before any section line carry an empty section and are ignored later.
            section = Trimmed(text.substr(1, text.size() - 2));
            continue;
        }
        const auto equals = text.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view{} : Trimmed(text.substr(0, equals));
        // A line with no '=' or nothing before it ends the parse, and the entries gathered so far
        // come back with the line number.
        if (key.empty()) {
            parse.malformedLine = number;
            return parse;
        }
        // An empty value is kept here and rejected later by isServiceHost.
        const std::string_view value = Trimmed(text.substr(equals + 1));
        parse.entries.push_back({section, std::string(key), std::string(value)});
    }
    return parse;
}

std::string unreadable(const std::string& path, int line) {
    const std::string where = line > 0 ? " (line " + std::to_string(line) + ")" : "";
    return "The service hosts in " + path + " could not be read" + where +
           ". Vesk Ticker uses its built-in hosts.";
}

const Entry* lastEntry(const std::vector<Entry>& entries, std::string_view key) {
    const Entry* last = nullptr;
    for (const Entry& entry : entries)
        if (entry.section == kSection && entry.key == key) last = &entry;
    return last;
}

}  // namespace

ServiceHostsLoad LoadServiceHosts(const std::string& programFolder) {
    const std::string path = programFolder + "/" + kServiceHostsFileName;
    const WholeFile file = ReadWholeFile(path, kMaxFileBytes);
    // A missing file gives all defaults and no problem text.
    if (file.failure == ReadFailure::Missing) return {};
    if (file.failure) return {{}, unreadable(path, 0)};
    std::istringstream in(file.bytes);
    const Parse parse = parseIni(in);
    // One malformed line discards every entry, even valid ones before it.
    if (parse.malformedLine > 0) return {{}, unreadable(path, parse.malformedLine)};

    ServiceHostsLoad load;
    std::string rejected;
    for (const HostKey& key : kHostKeys) {
        const Entry* entry = lastEntry(parse.entries, key.name);
        if (!entry) continue;
        if (isServiceHost(entry->value))
            load.hosts.*key.member = entry->value;
        else
            rejected += (rejected.empty() ? "" : ", ") + std::string(key.name);
    }
    if (!rejected.empty())
        load.problem = "These service hosts in " + path + " are not a host name or host:port: " +
                       rejected + ". Vesk Ticker uses its built-in hosts for them.";
    return load;
}
