/*
 * Checks names and key paths against the store's bounds and keeps the in-memory key table. KeyPath
 * joins and checks a child path. KeyExists counts a key as present when it or any key below it is
 * in the table. Holds and Apply compare and write one KeyChange; Holds tells beforehand whether
 * Apply would change anything. Apply uses try_emplace, so a key or value keeps the case of its
 * first write.
 */
#include "platform/core/registry_keys.h"

#include <algorithm>
#include <cstring>

#include "platform/core/ascii_case.h"

namespace {

constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxValueNameLength = 16383;

bool IsControlByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

}  // namespace

bool FitsOnOneLine(std::string_view text) { return std::none_of(text.begin(), text.end(), IsControlByte); }

bool IsValueName(std::string_view name) { return name.size() <= kMaxValueNameLength && FitsOnOneLine(name); }

std::optional<std::string> KeyPath(std::string_view parent, std::string_view subKey) {
    if (subKey.empty()) return std::string(parent);
    // The parent's levels are its backslashes plus one: "A\B" is at depth 2, and the root "" is at
    // depth 0.
    size_t depth = parent.empty() ? 0 : size_t(std::count(parent.begin(), parent.end(), '\\')) + 1;
    // One pass over the names, for every setting read and written opens its key by path.
    size_t nameLength = 0;
    for (const char c : subKey) {
        if (c != '\\') {
            // Length is counted per name and restarts after each backslash.
            if (IsControlByte(c) || ++nameLength > kMaxKeyNameLength) return std::nullopt;
        } else if (nameLength == 0 || ++depth > kMaxKeyDepth) {
            return std::nullopt;
        } else {
            nameLength = 0;
        }
    }
    // The last name counts as a level too and must not be empty, so "A\" is rejected.
    if (nameLength == 0 || ++depth > kMaxKeyDepth) return std::nullopt;
    std::string path;
    path.reserve(parent.size() + 1 + subKey.size());
    path.append(parent);
    if (!parent.empty()) path += '\\';
    path.append(subKey);
    return path;
}

bool KeyExists(const KeyTable& keys, std::string_view path) {
    if (path.empty() || keys.contains(path)) return true;
    // The keys below path follow one another in the table's order.
    const std::string below = std::string(path) + '\\';
    const auto next = keys.lower_bound(below);
    return next != keys.end() && next->first.size() > below.size() &&
           EqualsIgnoringAsciiCase(std::string_view(next->first).substr(0, below.size()), below);
}

bool Holds(const KeyTable& keys, const KeyChange& change) {
    // A key-only change holds even when the key exists only through a key below it.
    if (!change.value) return KeyExists(keys, change.key);
    const auto key = keys.find(change.key);
    if (key == keys.end()) return false;
    const auto value = key->second.find(change.name);
    return value != key->second.end() && value->second == *change.value;
}

std::optional<StoredAs> Apply(KeyTable& keys, const KeyChange& change) {
    if (!change.value) {
        if (KeyExists(keys, change.key)) return std::nullopt;
        // The key is added with no values, and the result carries an empty name.
        return StoredAs{keys.try_emplace(change.key).first->first, {}};
    }
    // The key and the value looked up once each: every write of a drag step comes here.
    const auto key = keys.try_emplace(change.key).first;
    const auto [value, added] = key->second.try_emplace(change.name, *change.value);
    if (!added) {
        if (value->second == *change.value) return std::nullopt;
        value->second = *change.value;
    }
    // The views point into the map's own strings and stay valid while those entries remain.
    return StoredAs{key->first, value->first};
}
