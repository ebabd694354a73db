// Downloading a chart into chart.gif and showing it.

#include "charts/chart_address.h"
#include "charts/charts.h"
#include "platform/runtime.h"
#include "settings/textdatabase.h"
#include "ticker/program.h"

namespace {

// The service's "no chart" page: 75 two-byte characters, so 150 or 151 bytes.
bool IsNoChartReply(const std::vector<uint8_t>& bytes) { return bytes.size() / 2 == 75; }

}  // namespace

void Charts::picUpdate_Click() {
    const std::string address = ChartAddress(program_.hosts, lblChartType.Caption(), lblSymbol.Caption());
    gifCharts.setVisible(false);
    lblLoading.setVisible(true);
    picCharts.setPicture(Picture());

    std::vector<uint8_t> reply = inetCharts.OpenURLBytes(address);
    const bool fetched = !inetCharts.LastFetchFailed();
    if (fetched) ChartBytes = std::move(reply);
    runtime().DoEvents();
    const bool kept = !fetched || IsNoChartReply(ChartBytes) || StoreChart();

    runtime().DoEvents();
    lblLoading.setVisible(false);
    runtime().DoEvents();
    // What chart.gif holds is the old chart when the new one could not be kept in it.
    if (kept) {
        gifCharts.setFileName(ChartFile());
    } else {
        gifCharts.ShowGif(ChartBytes);
    }
    runtime().DoEvents();
    gifCharts.setVisible(true);
}

// The new chart is written beside the old one and then takes its place in one step, so a
// failed write leaves the previous chart whole. A failure is told; false then.
bool Charts::StoreChart() {
    FileTable& files = runtime().files();
    const std::span<const char> bytes(reinterpret_cast<const char*>(ChartBytes.data()), ChartBytes.size());
    return Textdatabase::RunFileStep(
        runtime(), [&] { return files.ReplaceContents(ChartFile(), bytes); },
        [&](const std::string& cause) {
            return "Vesk Ticker could not keep the chart in " + ChartFile() + ": " + cause +
                   ". It shows the chart it downloaded, which the next start will not.";
        });
}
