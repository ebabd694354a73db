// The ticker held against the bare window of anchor/bare_window.cpp, which does the same
// visible work and nothing else: both optimised, on an Xvfb of this benchmark's own at
// 96 dpi, against the local quote service run in this process, runs interleaved. Prints
// the instructions from exec to the first image sent to the X server, the instructions and
// file-system calls a drag step in three states, and the ratios. Prints, asserts nothing.
//
//   build/ci-release/tests/benchmarks/bare_window_bench [TICKER_BINARY]
//
// TICKER_BINARY measures another build of the ticker (an older one, to compare) against
// the same anchor; the ticker of this build by default.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fake_pointer.h"
#include "platform/core/registry.h"
#include "process_ending.h"
#include "program_folder.h"
#include "service.h"
#include "support/child_process.h"
#include "support/program_fixture.h"
#include "support/x_desktop.h"

namespace {

using namespace child_process;
using Variables = std::vector<std::string>;  // NAME=value

constexpr int kRuns = 3;  // each figure the median of as many runs
// Enough steps for what the quote reply leaves to paint to be done before the counted ones.
constexpr int kWarmUpSteps = 25;
constexpr int kDragSteps = 250;
constexpr int kStepX = 2, kStepY = 1;  // pixels a step, away from every edge and snap
constexpr auto kEventWait = 120s;      // a step under callgrind is slow, but never this slow
constexpr auto kRunWait = 300s;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
// The ticker's Full view at 96 dpi, 210 x 116, and a chart window docked right below it.
constexpr Point kTickerAt{100, 100};
constexpr Point kChartAt{100, 216};
constexpr Point kChartSize{210, 160};
// A point of the skin that no label or button covers, in either program.
constexpr Point kGrab{150, 6};

const char* const kMainKey = "Software\\Vesk Ticker";
const char* const kChartKey = "Software\\Vesk Ticker\\Charts";

enum class Dock { Undocked, DockedChartClosed, DockedChartOpen };
constexpr Dock kDockStates[] = {Dock::Undocked, Dock::DockedChartClosed, Dock::DockedChartOpen};

const char* Describe(Dock dock) {
    switch (dock) {
    case Dock::Undocked: return "undocked";
    case Dock::DockedChartClosed: return "docked, chart window closed";
    case Dock::DockedChartOpen: return "docked, chart window open";
    }
    return "";
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    return {(std::istreambuf_iterator<char>(file)), {}};
}

// The local service; counts the quotes it has sent.
class QuoteWatch {
public:
    QuoteWatch() : service_(Options(*this)) { port_ = service_.Start(); }
    int port() const { return port_; }
    int sent() {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    bool WaitBeyond(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kEventWait, [&] { return sent_ > count; });
    }

private:
    static ServiceOptions Options(QuoteWatch& watch) {
        ServiceOptions options;
        options.port = 0;
        options.on_reply = [&watch](const std::string& path) {
            if (path != "/d/quotes.csv") return;
            std::lock_guard lock(watch.mutex_);
            ++watch.sent_;
            watch.changed_.notify_all();
        };
        return options;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    int sent_ = 0;
    QuoteService service_;  // last: stopped before what its hook touches goes
    int port_ = -1;
};

// A temporary folder for one run; removed afterwards.
class RunFolder {
public:
    RunFolder() {
        char pattern[] = "/tmp/vesk-bare-window-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    ~RunFolder() { std::filesystem::remove_all(root_); }
    std::string path(const std::string& name) const { return root_ + "/" + name; }

private:
    std::string root_;
};

// How one program is started, and which windows it shows where.
struct Launch {
    std::vector<std::string> argv;
    Variables variables;
    std::vector<Point> windows;  // the first is the one dragged
};

std::string Twips(int pixels) { return std::to_string(pixels * 15); }

// The ticker in its Standard Full view over fresh folders in `folder`, in the given state.
Launch TickerLaunch(const std::string& binary, const RunFolder& folder, int port, Dock dock) {
    const std::string home = folder.path("home"), config = folder.path("config");
    std::filesystem::create_directories(home);
    WriteProgramFolder(home, port);
    {
        Registry registry(config + "/vesk-ticker");
        StoreText(registry, kMainKey,
                  {{"Left", Twips(kTickerAt.x)}, {"Top", Twips(kTickerAt.y)}, {"Height", "Full"},
                   {"Size", "Standard"}, {"Interval", "3600"}, {"Timeout", "60"},
                   {"Always On Top", "True"}, {"Docked", dock == Dock::Undocked ? "False" : "True"}});
        // Undocked, the stored chart window lies far from the whole drag.
        const Point chart = dock == Dock::Undocked ? Point{1000, 800} : kChartAt;
        StoreText(registry, kChartKey,
                  {{"Left", Twips(chart.x)}, {"Top", Twips(chart.y)}, {"Symbol", "IBM"},
                   {"Chart Type", "0"}, {"StartUp", dock == Dock::DockedChartOpen ? "True" : "False"}});
        registry.Flush();
    }
    Launch launch{{binary}, {"VESK_TICKER_HOME=" + home, "XDG_CONFIG_HOME=" + config}, {kTickerAt}};
    if (dock == Dock::DockedChartOpen) launch.windows.push_back(kChartAt);
    return launch;
}

// The anchor: one window, or two moved together where the ticker carries its chart window.
Launch AnchorLaunch(int port, Dock dock) {
    const std::string url =
        "http://127.0.0.1:" + std::to_string(port) + "/d/quotes.csv?s=IBM&f=sl1d1t1c1ohgv&e=.csv";
    Launch launch{{VESK_BARE_WINDOW_BINARY, VESK_SKIN_PICTURE, std::to_string(kTickerAt.x),
                   std::to_string(kTickerAt.y), url},
                  {},
                  {kTickerAt}};
    if (dock == Dock::DockedChartOpen) {
        for (int value : {kChartAt.x, kChartAt.y, kChartSize.x, kChartSize.y})
            launch.argv.push_back(std::to_string(value));
        launch.windows.push_back(kChartAt);
    }
    return launch;
}

// A tool that runs the program under it: valgrind in the tool's own process, strace as
// its child.
struct Wrapper {
    std::vector<std::string> argv;
    bool programIsChild = false;

    std::vector<std::string> Command(const Launch& launch) const {
        std::vector<std::string> command = argv;
        command.insert(command.end(), launch.argv.begin(), launch.argv.end());
        return command;
    }
};

// Each process its own output file (out.PID): the programs fork a helper at their start.
Wrapper Callgrind(const std::string& out) {
    return {{"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out + ".%p"}};
}

// Waits for a process's end; kills it when it takes longer than kRunWait.
bool WaitForEnd(pid_t pid) {
    const auto deadline = Clock::now() + kRunWait;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(status);
}

// The process that ran, once it has ended by itself.
std::optional<pid_t> RunToEnd(const std::vector<std::string>& argv, const Variables& variables,
                              const std::string& output) {
    const pid_t pid = StartProcess(argv, variables, output);
    if (pid <= 0 || !WaitForEnd(pid)) return std::nullopt;
    return pid;
}

Variables Merged(Variables variables, const Variables& more) {
    variables.insert(variables.end(), more.begin(), more.end());
    return variables;
}

// The instruction total of a callgrind output file, or nothing.
std::optional<double> CallgrindTotal(const std::string& path) {
    std::istringstream text(ReadAll(path));
    for (std::string line; std::getline(text, line);)
        if (line.starts_with("totals:")) return std::stod(line.substr(7));
    return std::nullopt;
}

// Instructions from exec to the first image sent to the X server.
std::optional<double> StartInstructions(const Launch& launch, const Variables& display) {
    RunFolder folder;
    const std::string out = folder.path("callgrind.out");
    const Variables variables = Merged(display, {std::string("LD_PRELOAD=") + VESK_END_AT_FIRST_IMAGE});
    const auto pid = RunToEnd(Callgrind(out).Command(launch), Merged(variables, launch.variables), folder.path("output"));
    if (!pid) return std::nullopt;
    return CallgrindTotal(out + "." + std::to_string(*pid));
}

// The top-level windows of the display, as the X server reports them to a client of its own.
class WindowWatch {
public:
    WindowWatch() {
        // A connection now and then fails to open on a busy server; the next one opens.
        for (int attempt = 0; attempt < 5 && (!connection_ || !ok()); ++attempt) {
            if (connection_) xcb_disconnect(connection_);
            connection_ = xcb_connect(nullptr, nullptr);
        }
        if (!ok()) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~WindowWatch() { xcb_disconnect(connection_); }
    bool ok() const { return !xcb_connection_has_error(connection_); }

    // Waits until a window is shown at each place; their ids, in the places' order.
    std::optional<std::vector<xcb_window_t>> WaitForShown(const std::vector<Point>& places) {
        std::vector<xcb_window_t> found;
        const bool all = WaitFor([&] {
            found.clear();
            for (Point place : places)
                for (const auto& [window, state] : windows_)
                    if (state.shown && state.place == place) found.push_back(window);
            return found.size() == places.size();
        });
        if (!all) return std::nullopt;
        return found;
    }
    // Waits until each window stands at its place.
    bool WaitForPlaces(const std::vector<std::pair<xcb_window_t, Point>>& places) {
        return WaitFor([&] {
            return std::all_of(places.begin(), places.end(),
                               [&](const auto& p) { return windows_[p.first].place == p.second; });
        });
    }

    // The shown windows' places, for a message.
    std::string Shown() const {
        std::string text;
        for (const auto& [window, state] : windows_)
            if (state.shown) text += std::to_string(state.place.x) + "," + std::to_string(state.place.y) + " ";
        return text;
    }

private:
    struct State {
        Point place;
        bool shown = false;
    };

    template <typename Done>
    bool WaitFor(Done done) {
        const auto deadline = Clock::now() + kEventWait;
        while (!done()) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0 || !ok()) return false;
                pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&fd, 1, int(left.count()));
                continue;
            }
            Note(*event);
            free(event);
        }
        return true;
    }
    void Note(const xcb_generic_event_t& event) {
        switch (event.response_type & 0x7F) {
        case XCB_CREATE_NOTIFY: {
            const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
            windows_[created.window].place = {created.x, created.y};
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            windows_[configured.window].place = {configured.x, configured.y};
            break;
        }
        case XCB_MAP_NOTIFY:
            windows_[reinterpret_cast<const xcb_map_notify_event_t&>(event).window].shown = true;
            break;
        case XCB_UNMAP_NOTIFY:
            windows_[reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window].shown = false;
            break;
        }
    }

    xcb_connection_t* connection_ = nullptr;
    std::map<xcb_window_t, State> windows_;
};

// Marks the steps to be counted: called once the steps before are done, and once the
// counted ones are.
struct DragMarks {
    std::function<void(pid_t)> begin, end;
};

// The one child of a process, or the process itself when it has none (yet).
pid_t OnlyChild(pid_t pid) {
    std::istringstream children(ReadAll("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    pid_t child = pid;
    children >> child;
    return child;
}

// Starts the program, drags its first window kDragSteps steps once it is shown and has its
// quote, each step sent once the one before has moved every window, and ends it.
bool Drag(const Wrapper& wrapper, const Launch& launch, const Variables& display, QuoteWatch& quotes,
          const DragMarks& marks, const std::string& output) {
    WindowWatch watch;
    FakePointer pointer;
    if (!watch.ok() || !pointer.ok()) {
        std::fprintf(stderr, "  no X connection to %s\n", watch.ok() ? "drive the pointer" : "watch the windows");
        return false;
    }
    const int quotesBefore = quotes.sent();
    const pid_t pid = StartProcess(wrapper.Command(launch), Merged(display, launch.variables), output);
    if (pid <= 0) return false;
    const auto windows = watch.WaitForShown(launch.windows);
    if (!windows) std::fprintf(stderr, "  the windows were not shown where they should be: %s\n", watch.Shown().c_str());
    bool done = windows && quotes.WaitBeyond(quotesBefore);
    if (done) {
        const Point grab{launch.windows[0].x + kGrab.x, launch.windows[0].y + kGrab.y};
        pointer.MoveTo(grab.x, grab.y);
        pointer.Left(true);
        for (int step = 1; done && step <= kWarmUpSteps + kDragSteps; ++step) {
            pointer.MoveTo(grab.x + step * kStepX, grab.y + step * kStepY);
            std::vector<std::pair<xcb_window_t, Point>> places;
            for (size_t i = 0; i < windows->size(); ++i)
                places.emplace_back((*windows)[i], Point{launch.windows[i].x + step * kStepX,
                                                         launch.windows[i].y + step * kStepY});
            done = watch.WaitForPlaces(places);
            if (done && step == kWarmUpSteps) marks.begin(pid);
        }
        if (done) marks.end(pid);
        pointer.Left(false);
    }
    if (!done) std::fprintf(stderr, "  a drag did not go as planned; the program said:\n%s\n", ReadAll(output).c_str());
    // A quit as a logout asks for it, of the program, not of the tool around it.
    kill(wrapper.programIsChild ? OnlyChild(pid) : pid, SIGTERM);
    WaitForEnd(pid);
    return done;
}

double RealTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Instructions a drag step: callgrind's counters zeroed after the warm-up steps and dumped
// after the counted ones.
std::optional<double> DragStepInstructions(const Launch& launch, const Variables& display, QuoteWatch& quotes) {
    RunFolder folder;
    const std::string out = folder.path("callgrind.out");
    auto control = [](const char* option, pid_t pid) {
        RunToEnd({"callgrind_control", option, std::to_string(pid)}, {}, "/dev/null");
    };
    pid_t dumped = 0;
    const DragMarks marks{[&](pid_t pid) { control("-z", pid); },
                          [&](pid_t pid) {
                              control("-d", pid);
                              dumped = pid;
                          }};
    if (!Drag(Callgrind(out), launch, display, quotes, marks, folder.path("output")))
        return std::nullopt;
    const auto total = CallgrindTotal(out + "." + std::to_string(dumped) + ".1");
    if (!total) return std::nullopt;
    return *total / kDragSteps;
}

// The file-system calls of the program, and of every thread and child it starts.
const char* const kFileCalls = "trace=%file,flock,fsync,fdatasync,sync,syncfs,sync_file_range";

// File-system calls a drag step: strace's calls between the two marks' times.
std::optional<double> DragStepFileCalls(const Launch& launch, const Variables& display, QuoteWatch& quotes) {
    RunFolder folder;
    const std::string out = folder.path("strace.out");
    double begin = 0, end = 0;
    const DragMarks marks{[&](pid_t) { begin = RealTimeNow(); }, [&](pid_t) { end = RealTimeNow(); }};
    const Wrapper strace{{"strace", "-f", "-qq", "-ttt", "-e", kFileCalls, "-o", out}, true};
    if (!Drag(strace, launch, display, quotes, marks, folder.path("output")))
        return std::nullopt;
    // Each line: the thread, the time, then the call, or the rest of one begun before.
    int calls = 0;
    std::istringstream text(ReadAll(out));
    for (std::string line; std::getline(text, line);) {
        std::istringstream fields(line);
        std::string thread, rest;
        double time = 0;
        if (!(fields >> thread >> time >> rest) || rest.starts_with("<...")) continue;
        if (time > begin && time <= end) ++calls;
    }
    return double(calls) / kDragSteps;
}

std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median, and the lowest and highest run beside it.
std::string Figure(const std::vector<double>& runs, double scale, const char* unit) {
    const auto median = Median(runs);
    if (!median) return "-";
    const auto [low, high] = std::minmax_element(runs.begin(), runs.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s [%.1f..%.1f]", *median / scale, unit, *low / scale, *high / scale);
    return text;
}

void PrintRow(const std::string& what, const std::string& ticker, const std::string& anchor,
              const std::string& ratio) {
    std::printf("  %-58s %24s %24s %7s\n", what.c_str(), ticker.c_str(), anchor.c_str(), ratio.c_str());
    std::fflush(stdout);
}

// The ticker and the anchor measured the same way, in turn, kRuns times each; the medians.
struct Contest {
    std::string ticker;
    int port;

    using Measure = std::function<std::optional<double>(const Launch&)>;
    void Print(const std::string& what, Dock dock, double scale, const char* unit, const Measure& measure) const {
        std::vector<double> tickerRuns, anchorRuns;
        for (int run = 0; run < kRuns; ++run) {
            RunFolder folder;
            if (auto figure = measure(TickerLaunch(ticker, folder, port, dock))) tickerRuns.push_back(*figure);
            if (auto figure = measure(AnchorLaunch(port, dock))) anchorRuns.push_back(*figure);
        }
        const auto tickerMedian = Median(tickerRuns), anchorMedian = Median(anchorRuns);
        std::string ratio = "-";
        if (tickerMedian && anchorMedian && *anchorMedian > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2fx", *tickerMedian / *anchorMedian);
            ratio = text;
        }
        PrintRow(what, Figure(tickerRuns, scale, unit), Figure(anchorRuns, scale, unit), ratio);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string ticker = argc > 1 ? argv[1] : VESK_TICKER_BINARY;
    const bool valgrind = ExecutableOnPath("valgrind") && ExecutableOnPath("callgrind_control");
    const bool strace = ExecutableOnPath("strace");
    XServer xvfb;
    if (xvfb.Display().empty()) {
        std::printf("%s: nothing measured\n", xvfb.Failure().c_str());
        return 0;
    }
    setenv("DISPLAY", xvfb.Display().c_str(), 1);
    const Variables display = {"DISPLAY=" + xvfb.Display(), "QT_QPA_PLATFORM=xcb"};
    QuoteWatch quotes;

    std::printf("%s against the bare window (tests/benchmarks/anchor), on Xvfb %s at 96 dpi\n", ticker.c_str(),
                xvfb.Display().c_str());
    std::printf("start: instructions (callgrind) from exec to the first image sent to the X server; a\n"
                "  preloaded library ends the program at its first xcb_put_image or xcb_shm_put_image;\n"
                "  the median of %d runs, the two programs in turn (as every figure below)\n",
                kRuns);
    std::printf("drag: %d steps of %d x %d pixels after %d to warm up, pressed on the skin and moved with\n"
                "  XTEST, each step sent once the one before has moved every window; instructions\n"
                "  (callgrind's counters zeroed and dumped around the steps with callgrind_control) and\n"
                "  file-system calls (strace -f: %%file, flock and the syncs) a step\n",
                kDragSteps, kStepX, kStepY, kWarmUpSteps);
    if (!valgrind) std::printf("valgrind is not installed: no instruction counts and no ratios\n");
    if (!strace) std::printf("strace is not installed: no file-system calls\n");
    std::printf("\n");
    PrintRow("", "ticker [low..high]", "anchor [low..high]", "ratio");

    const Contest contest{ticker, quotes.port()};
    if (valgrind)
        contest.Print("start to first image, instructions", Dock::Undocked, 1e6, " M",
                      [&](const Launch& launch) { return StartInstructions(launch, display); });
    for (Dock dock : kDockStates) {
        const std::string state = std::string("drag step, ") + Describe(dock);
        if (valgrind)
            contest.Print(state + ", instructions", dock, 1e3, " k",
                          [&](const Launch& launch) { return DragStepInstructions(launch, display, quotes); });
        if (strace)
            contest.Print(state + ", file-system calls", dock, 1, "",
                          [&](const Launch& launch) { return DragStepFileCalls(launch, display, quotes); });
    }
    return 0;
}
