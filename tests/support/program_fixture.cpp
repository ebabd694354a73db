/*
 * Builds a fresh Runtime and Program over two temporary folders and the fixture's scripted
 * desktop, and provides helpers for files in the program folder, raw registry reads and writes,
 * and the signal mask of a process. Start may be called again: it destroys the old program before
 * its runtime, then builds both anew. The destructor tears down in the same order and keeps both
 * folders when the test has failed.
 */
#include "support/program_fixture.h"

#include <QFile>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

#include "settings/stock_record.h"

ProgramTest::ProgramTest() = default;

// The program goes first because it was built over the runtime.
ProgramTest::~ProgramTest() {
    program_.reset();
    runtime_.reset();
    bool keep = ::testing::Test::HasFailure();
    // The folders are removed later, when the QTemporaryDir members are destroyed, so this choice
    // decides whether they survive.
    programFolder.setAutoRemove(!keep);
    settingsFolder.setAutoRemove(!keep);
    if (keep)
        std::cerr << "kept " << programFolder.path().toStdString() << " and "
                  << settingsFolder.path().toStdString() << "\n";
}

Program& ProgramTest::Start() {
    program_.reset();
    runtime_.reset();
    // Settings live in a vesk-ticker subfolder of the settings folder, not in the folder itself.
    runtime_ = std::make_unique<Runtime>(
        desktop, RuntimeFolders{programFolder.path().toStdString(),
                                settingsFolder.path().toStdString() + "/vesk-ticker"});
    program_ = std::make_unique<Program>(*runtime_);
    return *program_;
}

std::string ProgramTest::ProgramFile(const std::string& name) const {
    return programFolder.path().toStdString() + "/" + name;
}

void ProgramTest::WriteProgramFile(const std::string& name, const std::string& bytes) const {
    // Replaces any existing file with exactly these bytes.
    std::ofstream(ProgramFile(name), std::ios::binary) << bytes;
}

// A missing file reads as an empty string.
std::string ProgramTest::ReadProgramFile(const std::string& name) const {
    std::ifstream in(ProgramFile(name), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Concatenates one StockRecord per pair, in the given order, with nothing between them.
void ProgramTest::WriteSymbols(
    std::initializer_list<std::pair<std::string, std::string>> rows) const {
    std::string bytes;
    for (const auto& [symbol, name] : rows) {
        StockRecord record = StockRecord::From(symbol, name);
        bytes.append(record.bytes.data(), record.bytes.size());
    }
    WriteProgramFile("stockdata.std", bytes);
}

// found stays false when the key cannot be opened or the value is missing. Values are read into a
// 1024-byte buffer, and length comes back as the stored size.
StoredValue ReadStored(Registry& registry, std::string_view keyPath, std::string_view name) {
    StoredValue value;
    HKEY key = 0;
    if (registry.RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, KEY_ALL_ACCESS_LEGACY, key) !=
        ERROR_SUCCESS)
        return value;
    uint8_t buffer[1024];
    uint32_t length = sizeof buffer;
    value.found =
        registry.RegQueryValueExA(key, name, &value.type, buffer, length) == ERROR_SUCCESS;
    if (value.found) value.bytes.assign(reinterpret_cast<char*>(buffer), length);
    registry.RegCloseKey(key);
    return value;
}

void StoreText(Registry& registry, std::string_view keyPath,
               const std::vector<std::pair<std::string, std::string>>& values) {
    HKEY key = 0;
    registry.RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_ALL_ACCESS_LEGACY, key);
    for (const auto& [name, value] : values)
        registry.RegSetValueExA(key, name, REG_SZ, reinterpret_cast<const uint8_t*>(value.c_str()),
                                uint32_t(value.size() + 1));
    registry.RegCloseKey(key);
}

uint64_t CaughtSignals(int64_t pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    // A process that has exited, or whose status cannot be read, gives 0.
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("SigCgt:")) return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}
