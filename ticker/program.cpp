/*
 * Owns the shared services and every window of the running program. The constructor builds the
 * services in their declaration order, loading the service hosts first. Each window is made by its
 * accessor on first call and then kept. The loaded-window queries return a window only if it
 * already exists and is loaded. The destructor releases the windows that exist, with the chart
 * window last.
 */
#include "ticker/program.h"

#include "charts/charts.h"
#include "charts/new_chart_symbol.h"
#include "charts/symbol_lookup.h"
#include "dialogs/about.h"
#include "dialogs/frm_welcome.h"
#include "dialogs/update_available.h"
#include "dialogs/update_checker.h"
#include "platform/runtime.h"
#include "symbols/new_symbol.h"
#include "symbols/symbol_editor.h"
#include "symbols/symbol_properties.h"
#include "ticker/config.h"
#include "ticker/ticker.h"

namespace {

// A problem in loading the hosts is shown as a warning box, but the hosts the load returned are
// still used, so construction always goes on.
ServiceHosts LoadHosts(Runtime& runtime) {
    ServiceHostsLoad load = LoadServiceHosts(runtime.App().Path);
    if (load.problem) runtime.MsgBox(*load.problem, MsgBox::vbExclamation);
    return load.hosts;
}

// Creates a window object on first use.
template <class Window>
Window& Lazy(std::unique_ptr<Window>& slot, Program& program) {
    // Later calls return the same window, so its state lasts as long as the Program.
    if (!slot) slot = std::make_unique<Window>(program);
    return *slot;
}

template <class Window>
Form* IfLoaded(const std::unique_ptr<Window>& slot, const Runtime& runtime) {
    // Null both for a window never made and for one made but not loaded; it never builds one.
    return slot && runtime.IsLoaded(*slot) ? slot.get() : nullptr;
}

}  // namespace

Program::Program(Runtime& runtime_)
    : runtime(runtime_),
      hosts(LoadHosts(runtime_)),
      getSymbol(runtime_),
      editor(runtime_),
      quoteGet(*this),
      winProc(runtime_.user32()) {}

// Release runs in the body, before any member is destroyed, so winProc, quoteGet and the other
// services still exist while the windows terminate.
Program::~Program() {
    if (symbolProperties_) symbolProperties_->Release();
    if (newSymbol_) newSymbol_->Release();
    if (symbolEditor_) symbolEditor_->Release();
    if (ticker_) ticker_->Release();
    if (config_) config_->Release();
    if (updateChecker_) updateChecker_->Release();
    if (updateAvailable_) updateAvailable_->Release();
    if (about_) about_->Release();
    if (welcome_) welcome_->Release();
    if (newChartSymbol_) newChartSymbol_->Release();
    if (symbolLookup_) symbolLookup_->Release();
    // After the ticker, whose own termination may still read the chart window.
    if (charts_) charts_->Release();
}

Ticker& Program::ticker() { return Lazy(ticker_, *this); }
Config& Program::config() { return Lazy(config_, *this); }
SymbolEditor& Program::symbolEditor() { return Lazy(symbolEditor_, *this); }
NewSymbol& Program::newSymbol() { return Lazy(newSymbol_, *this); }
SymbolProperties& Program::symbolProperties() { return Lazy(symbolProperties_, *this); }

Form* Program::loadedSymbolEditor() { return IfLoaded(symbolEditor_, runtime); }
Form* Program::loadedCharts() { return IfLoaded(charts_, runtime); }
UpdateChecker& Program::updateChecker() { return Lazy(updateChecker_, *this); }
UpdateAvailable& Program::updateAvailable() { return Lazy(updateAvailable_, *this); }
About& Program::about() { return Lazy(about_, *this); }
frmWelcome& Program::frmWelcome() { return Lazy(welcome_, *this); }
Charts& Program::charts() { return Lazy(charts_, *this); }
NewChartSymbol& Program::newChartSymbol() { return Lazy(newChartSymbol_, *this); }
SymbolLookup& Program::symbolLookup() { return Lazy(symbolLookup_, *this); }
