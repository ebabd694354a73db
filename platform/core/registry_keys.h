#pragma once
// The settings store in memory: every key by its full path below HKEY_CURRENT_USER ("" is
// the root), each with its values. Paths and names are looked up without regard to ASCII
// case and keep the case they were first stored with.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ascii_case.h"

struct CaseInsensitiveLess {
    using is_transparent = void;
    // In the header, so that each lookup of a setting compares without a call per step.
    bool operator()(std::string_view a, std::string_view b) const {
        const size_t common = std::min(a.size(), b.size());
        size_t i = 0;
        // Equal bytes are equal letters: the long shared start of two key paths, which every
        // lookup of a setting meets, is passed over eight bytes at a time.
        for (; i + 8 <= common && std::memcmp(a.data() + i, b.data() + i, 8) == 0; i += 8) {
        }
        for (; i < common; ++i) {
            if (a[i] == b[i]) continue;
            const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
            const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

struct RegistryValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    bool operator==(const RegistryValue&) const = default;
};

using RegistryValues = std::map<std::string, RegistryValue, CaseInsensitiveLess>;
using KeyTable = std::map<std::string, RegistryValues, CaseInsensitiveLess>;

// One change: a key created, or a value stored under a key (which comes into being with it).
struct KeyChange {
    std::string key;
    std::string name;
    std::optional<RegistryValue> value;  // none: the key alone
};

// The path of subKey below the key at parent, or none when a name is empty, longer than 255
// characters or holds a control byte, or the key would lie deeper than 512 levels: the
// classic registry's bounds.
std::optional<std::string> KeyPath(std::string_view parent, std::string_view subKey);
// The store file keeps names and texts on one line each: no byte below 0x20, no 0x7F.
bool FitsOnOneLine(std::string_view text);
// At most 16,383 characters on one line.
bool IsValueName(std::string_view name);
// A key exists once it or a key below it was created.
bool KeyExists(const KeyTable& keys, std::string_view path);
// Whether keys hold change already, so that applying it would change nothing.
bool Holds(const KeyTable& keys, const KeyChange& change);
// The key path and value name a change went to, in the case they were first stored with.
struct StoredAs {
    std::string_view key, name;
};
// Applies change to keys; none when that changed nothing.
std::optional<StoredAs> Apply(KeyTable& keys, const KeyChange& change);
