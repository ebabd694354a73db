// The real ticker binary against the local quote service, run in this process: the time
// from the spawn to its first quote, its peak memory while refreshing, and the processor
// time it takes while it waits between refreshes, also over chart files that once took the
// memory or a core. Offscreen, and under Xvfb when there is one.
//
// The ticker's first fetch is the service's first request, and the labels are set as soon
// as that fetch returns, so "first quote shown" is taken as the moment the service finished
// sending its first reply; refresh_bench's BM_FirstQuoteOfAFreshProgram measures what the
// ticker adds after that (reply_to_shown_us), printed here as the margin to add.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gif_writer.h"
#include "platform/core/registry.h"
#include "process_ending.h"
#include "process_usage.h"
#include "support/animated_gif.h"
#include "support/child_process.h"
#include "support/program_fixture.h"
#include "program_folder.h"
#include "service.h"
#include "support/x_desktop.h"

namespace {

using namespace child_process;

constexpr int kStartRuns = 10;
constexpr auto kFirstQuoteWait = 10s;
constexpr auto kMemoryRun = 3s;
constexpr auto kIdleRun = 60s;
constexpr auto kChartRun = 8s;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The local service; remembers when it finished sending its first quote.
class FirstQuoteWatch {
public:
    FirstQuoteWatch() : service_(Options(*this)) { port_ = service_.Start(); }
    int port() const { return port_; }
    std::optional<Clock::time_point> Wait(Clock::duration limit) {
        std::unique_lock lock(mutex_);
        sent_.wait_for(lock, limit, [this] { return first_.has_value(); });
        return first_;
    }

private:
    static ServiceOptions Options(FirstQuoteWatch& watch) {
        ServiceOptions options;
        options.port = 0;
        options.on_reply = [&watch](const std::string& path) {
            const auto now = Clock::now();
            if (path != "/d/quotes.csv") return;
            std::lock_guard lock(watch.mutex_);
            if (!watch.first_) watch.first_ = now;
            watch.sent_.notify_all();
        };
        return options;
    }

    std::mutex mutex_;
    std::condition_variable sent_;
    std::optional<Clock::time_point> first_;
    QuoteService service_;  // last: stopped before what its hook touches goes
    int port_ = -1;
};

// A chart window opened at start over a chart.gif that files() puts in the program folder.
struct ChartWindow {
    std::function<void(const std::string& chartFile)> files;
};

// Fresh program and settings folders for one run; removed afterwards.
class TickerFolders {
public:
    TickerFolders(int port, const std::string& interval, const std::optional<ChartWindow>& charts) {
        char pattern[] = "/tmp/vesk-startup-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(home());
        WriteProgramFolder(home(), port);

        Registry registry(config() + "/vesk-ticker");
        StoreText(registry, "Software\\Vesk Ticker", {{"Interval", interval}});
        if (charts) {
            StoreText(registry, "Software\\Vesk Ticker\\Charts", {{"StartUp", "True"}});
            if (charts->files) charts->files(home() + "/chart.gif");
        }
        registry.Flush();
    }
    ~TickerFolders() { std::filesystem::remove_all(root_); }
    std::string home() const { return root_ + "/home"; }
    std::string config() const { return root_ + "/config"; }
    std::string log() const { return root_ + "/ticker.log"; }

private:
    std::string root_;
};

std::string PeakResident(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("VmHWM:")) return line.substr(line.find_first_not_of(" \t", 6));
    return "?";
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    return {(std::istreambuf_iterator<char>(file)), {}};
}

// One ticker process against its own service and folders.
class TickerRun {
public:
    TickerRun(const std::vector<std::string>& display, const std::string& interval,
              const std::optional<ChartWindow>& charts = std::nullopt)
        : folders_(watch_.port(), interval, charts) {
        std::vector<std::string> changes = display;
        changes.push_back("XDG_CONFIG_HOME=" + folders_.config());
        changes.push_back("VESK_TICKER_HOME=" + folders_.home());
        started_ = Clock::now();
        pid_ = StartProcess({VESK_TICKER_BINARY}, changes, folders_.log());
    }
    ~TickerRun() {
        if (pid_ > 0 && !finished_) Finish(pid_);
    }

    pid_t pid() const { return pid_; }
    // From the spawn to the first quote sent, or nothing (and the ticker's output) in time.
    std::optional<double> FirstQuoteMs() {
        if (pid_ <= 0) return std::nullopt;
        const auto sent = watch_.Wait(kFirstQuoteWait);
        if (!sent) {
            std::fprintf(stderr, "no quote within %.0f s; the ticker said:\n%s\n",
                         Milliseconds(kFirstQuoteWait) / 1000, ReadAll(folders_.log()).c_str());
            return std::nullopt;
        }
        return Milliseconds(*sent - started_);
    }
    Ending End() {
        finished_ = true;
        return Finish(pid_);
    }

private:
    FirstQuoteWatch watch_;
    TickerFolders folders_;
    Clock::time_point started_;
    pid_t pid_ = -1;
    bool finished_ = false;
};

void PrintSpread(const char* what, std::vector<double> values, const char* unit) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    std::printf("  %-34s min %8.1f  median %8.1f  max %8.1f %s  (%zu runs)\n", what, values.front(),
                median, values.back(), unit, n);
}

bool MeasureStartUp(const std::vector<std::string>& display) {
    std::vector<double> times;
    int unclean = 0;
    for (int run = 0; run < kStartRuns; ++run) {
        TickerRun ticker(display, "10");
        const auto ms = ticker.FirstQuoteMs();
        if (!ms) return false;
        times.push_back(*ms);
        if (!ticker.End().clean) ++unclean;
    }
    PrintSpread("start to first quote sent", times, "ms");
    if (unclean) std::printf("  (%d runs did not quit cleanly on SIGTERM and were killed)\n", unclean);
    return true;
}

void MeasureMemory(const std::vector<std::string>& display) {
    TickerRun ticker(display, "0");
    if (!ticker.FirstQuoteMs()) return;
    std::this_thread::sleep_for(kMemoryRun);
    const std::string hwm = PeakResident(ticker.pid());
    const Ending ending = ticker.End();
    std::printf("  peak resident, %.0f s refreshing every tick: %.1f MB (ru_maxrss; VmHWM before "
                "SIGTERM %s)%s\n",
                Milliseconds(kMemoryRun) / 1000, double(ending.usage.ru_maxrss) / 1024, hwm.c_str(),
                ending.clean ? "" : " [killed]");
}

// The processor time a process takes over a span of waiting.
struct ProcessorUse {
    double used = 0, seconds = 0;
    double Percent() const { return 100 * used / seconds; }
};
ProcessorUse ProcessorOver(pid_t pid, Clock::duration span) {
    const double before = CpuSeconds(pid);
    const auto from = Clock::now();
    std::this_thread::sleep_for(span);
    return {CpuSeconds(pid) - before, Milliseconds(Clock::now() - from) / 1000};
}

void MeasureIdle(const std::vector<std::string>& display,
                 const std::string& interval, const char* what) {
    TickerRun ticker(display, interval);
    if (!ticker.FirstQuoteMs()) return;
    const ProcessorUse use = ProcessorOver(ticker.pid(), kIdleRun);
    ticker.End();
    std::printf("  processor, Interval %-4s (%s): %.3f %% of one core (%.2f s over %.0f s)\n",
                interval.c_str(), what, use.Percent(), use.used, use.seconds);
}

// Chart files that once took the memory or a core: with the chart window opened at start, the
// peak memory and the processor time over a while once the first quote is sent (both windows
// are up by then), against a start over no chart.gif at all.
void MeasureChartFiles(const std::vector<std::string>& display) {
    struct Case {
        const char* what;
        std::function<void(const std::string& chartFile)> files;
    };
    const Case cases[] = {
        {"no chart.gif", {}},
        {"chart.gif linked to /dev/zero",
         [](const std::string& file) {
             if (symlink("/dev/zero", file.c_str()) != 0) std::perror("symlink");
         }},
        {"chart.gif sparse, 2 GB",
         [](const std::string& file) {
             std::ofstream{file};
             if (truncate(file.c_str(), 2000000000) != 0) std::perror("truncate");
         }},
        {"chart.gif, 40 frames of 5000 x 5000",
         [](const std::string& file) {
             IndexedImage still;
             still.width = still.height = 5000;
             still.palette = {Rgb{0, 0, 0}, Rgb{0, 200, 0}};
             still.pixels.assign(size_t(still.width) * size_t(still.height), 1);
             std::ofstream(file, std::ios::binary) << AnimatedGif(EncodeGif(still), 40, 10);
         }},
    };
    for (const Case& c : cases) {
        TickerRun ticker(display, "10", ChartWindow{c.files});
        if (!ticker.FirstQuoteMs()) continue;
        const ProcessorUse use = ProcessorOver(ticker.pid(), kChartRun);
        const std::string hwm = PeakResident(ticker.pid());
        ticker.End();
        std::printf("  chart window over %-36s peak %s, processor %.3f %% of one core over %.0f s\n", c.what,
                    hwm.c_str(), use.Percent(), use.seconds);
    }
}

void MeasureAll(const char* platform, const std::vector<std::string>& display) {
    std::printf("%s\n", platform);
    std::fflush(stdout);
    if (!MeasureStartUp(display)) return;
    MeasureMemory(display);
    MeasureIdle(display, "10", "a refresh every 11 ticks");
    MeasureIdle(display, "1000", "no refresh at all");
    MeasureChartFiles(display);
    std::fflush(stdout);
}

}  // namespace

int main() {
    std::printf("\"first quote sent\" is when the service finished its first reply; add the "
                "margin to the labels set, refresh_bench's BM_FirstQuoteOfAFreshProgram reply_to_shown_us\n\n");
    MeasureAll("offscreen", {"QT_QPA_PLATFORM=offscreen"});
    XServer xvfb;
    if (xvfb.Display().empty()) {
        std::printf("\nXvfb: %s, skipped\n", xvfb.Failure().c_str());
        return 0;
    }
    std::printf("\n");
    MeasureAll(("Xvfb " + xvfb.Display()).c_str(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb.Display()});
    return 0;
}
