#include "platform/core/registry.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/core/registry_file.h"
#include "platform/core/registry_keys.h"

// An open key by its path, not by its place in the table, because another copy of the
// program may replace the whole table under it.
struct OpenKey {
    std::string path;
    // Where its values were found, good while the table has not been read anew; a drag step
    // reads a value through each key it opens.
    const RegistryValues* values = nullptr;
    uint64_t loads = 0;
};

class RegistryStore {
public:
    explicit RegistryStore(std::string settingsFolder) : file(std::move(settingsFolder)) {}

    // HKEY_CURRENT_USER or an open key; none for anything else.
    OpenKey* Resolve(HKEY handle) {
        if (handle == HKEY_CURRENT_USER) return &root;
        const auto found = handles.find(handle);
        return found == handles.end() ? nullptr : &found->second;
    }

    HKEY Open(const OpenKey& at) {
        const HKEY handle = nextHandle++;
        OpenKey* key = nullptr;
        if (closed.empty()) {
            key = &handles[handle];
        } else {
            closed.key() = handle;
            key = &handles.insert(std::move(closed)).position->second;
        }
        key->path = at.path;  // into the room of the last one closed
        key->values = at.values;
        key->loads = at.loads;
        return handle;
    }

    LONG Close(HKEY handle) {
        auto node = handles.extract(handle);
        if (node.empty()) return ERROR_INVALID_HANDLE;
        closed = std::move(node);
        return ERROR_SUCCESS;
    }

    // The values of an open key, looked up again only once the table has been read anew.
    const RegistryValues* ValuesOf(OpenKey& key) {
        const KeyTable& keys = file.Keys();  // first, for it may read the table anew
        if (!key.values || key.loads != file.Loads()) {
            const auto found = keys.find(key.path);
            key.values = found == keys.end() ? nullptr : &found->second;
            key.loads = file.Loads();
        }
        return key.values;
    }

    // The key subKey below parent, none for a bad path; kept with its place in the table for
    // the last pair asked: a drag step opens the same key for every setting it reads and
    // writes, and closes it again.
    OpenKey* KeyAt(std::string_view parent, std::string_view subKey) {
        if (!lastAsked || parent != lastParent || subKey != lastSubKey) {
            lastParent.assign(parent);
            lastSubKey.assign(subKey);
            auto path = KeyPath(parent, subKey);
            lastKey = path ? std::optional<OpenKey>(OpenKey{std::move(*path)}) : std::nullopt;
            lastAsked = true;
        }
        return lastKey ? &*lastKey : nullptr;
    }

    RegistryFile file;
    OpenKey root;  // HKEY_CURRENT_USER, the key ""
    std::unordered_map<HKEY, OpenKey> handles;
    HKEY nextHandle = 0x100;

private:
    decltype(handles)::node_type closed;  // the last one closed, its room kept for the next open
    bool lastAsked = false;
    std::string lastParent, lastSubKey;
    std::optional<OpenKey> lastKey;
};

Registry::Registry(std::string settingsFolder)
    : store_(std::make_unique<RegistryStore>(std::move(settingsFolder))) {}

Registry::~Registry() = default;

std::string SettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/vesk-ticker";
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && variable[0] == '/') {
        home = variable;
    } else {
        struct passwd entry {};
        struct passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
            found->pw_dir && found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty()) return {};
    return (home == "/" ? "" : home) + "/.config/vesk-ticker";
}

LONG Registry::RegCreateKeyExA(HKEY root, std::string_view subKey, uint32_t /*options*/,
                               uint32_t /*samDesired*/, HKEY& result) {
    result = 0;
    const OpenKey* parent = store_->Resolve(root);
    if (!parent) return ERROR_INVALID_HANDLE;
    const OpenKey* key = store_->KeyAt(parent->path, subKey);
    if (!key) return ERROR_BAD_PATHNAME;
    const bool written = KeyExists(store_->file.Keys(), key->path) || store_->file.Update({key->path, {}, {}});
    result = store_->Open(*key);
    return written ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG Registry::RegOpenKeyExA(HKEY root, std::string_view subKey, uint32_t /*samDesired*/,
                             HKEY& result) {
    result = 0;
    const OpenKey* parent = store_->Resolve(root);
    if (!parent) return ERROR_INVALID_HANDLE;
    OpenKey* key = store_->KeyAt(parent->path, subKey);
    if (!key) return ERROR_BAD_PATHNAME;
    if (!store_->ValuesOf(*key) && !KeyExists(store_->file.Keys(), key->path)) return ERROR_FILE_NOT_FOUND;
    result = store_->Open(*key);
    return ERROR_SUCCESS;
}

LONG Registry::RegQueryValueExA(HKEY key, std::string_view valueName, uint32_t* type,
                                uint8_t* data, uint32_t& length) {
    OpenKey* open = store_->Resolve(key);
    if (!open) return ERROR_INVALID_HANDLE;
    const RegistryValues* values = store_->ValuesOf(*open);
    if (!values) return ERROR_FILE_NOT_FOUND;
    const auto value = values->find(valueName);
    if (value == values->end()) return ERROR_FILE_NOT_FOUND;
    const auto& bytes = value->second.data;
    const auto stored = static_cast<uint32_t>(bytes.size());
    if (type) *type = value->second.type;
    const bool fits = length >= stored;
    length = stored;
    if (!data) return ERROR_SUCCESS;
    if (!fits) return ERROR_MORE_DATA;
    std::copy(bytes.begin(), bytes.end(), data);
    return ERROR_SUCCESS;
}

LONG Registry::RegSetValueExA(HKEY key, std::string_view valueName, uint32_t type,
                              const uint8_t* data, uint32_t length) {
    const OpenKey* open = store_->Resolve(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!IsValueName(valueName) || (!data && length > 0)) return ERROR_INVALID_PARAMETER;
    const bool written = store_->file.Update({open->path, std::string(valueName),
                                              RegistryValue{type, {data, data + length}}});
    return written ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG Registry::RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    return store_->Close(key);
}

void Registry::Flush() { store_->file.Flush(); }
void Registry::Settle() { store_->file.Settle(); }

void Registry::WhenFlushDue(std::function<void()> due) { store_->file.WhenFlushDue(std::move(due)); }

void Registry::AbandonLockWaits() { RegistryFile::AbandonLockWaits(); }

void Registry::ReportProblemsTo(std::function<void(const std::string&)> report) {
    store_->file.ReportTo(std::move(report));
}

const std::optional<std::string>& Registry::LoadProblem() const { return store_->file.LoadProblem(); }

const std::string& Registry::StorePath() const { return store_->file.Path(); }
