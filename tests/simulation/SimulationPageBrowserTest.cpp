// The simulation's report page opened in a real browser: Debian's chromium, headless. The
// page's own check script leaves what it found on <body>; the browser's DOM dump shows it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The browser as Debian installs it (tools/setup.sh adds it), looked up on PATH like a shell.
std::string findChromium() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string d;
    while (std::getline(dirs, d, ':'))
        for (const char* name : {"chromium", "chromium-browser"})
            if (!d.empty() && ::access((fs::path(d) / name).c_str(), X_OK) == 0)
                return (fs::path(d) / name).string();
    return {};
}

// An attribute of the dumped page's <body> tag; "(absent)" when it has none of that name.
std::string bodyAttribute(const std::string& dom, const std::string& name) {
    const size_t body = dom.find("<body");
    const size_t close = body == std::string::npos ? std::string::npos : dom.find('>', body);
    if (close == std::string::npos) return "(absent)";
    const std::string tag = dom.substr(body, close - body);
    const std::string key = " " + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return "(absent)";
    const size_t from = at + key.size();
    const size_t to = tag.find('"', from);
    return to == std::string::npos ? "(absent)" : tag.substr(from, to - from);
}

TEST(SimulationPageBrowser, EveryChartRendersInHeadlessChromium) {
    const std::string chromium = findChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (tools/setup.sh installs it), so the report "
                        "page was not opened in a browser";
    kktest::TempDir dir;
    // A run with a compared run: both kinds of band in every chart.
    kktest::AppProcess sim(
        dir.path(), {"--content-dir", KK_SOURCE_CONTENT_DIR, "--simulate", "2", "--seconds", "120",
                     "--report", "report", "--compare", KK_SOURCE_CONTENT_DIR});
    ASSERT_EQ(sim.wait(), 0) << sim.err();
    const fs::path page = fs::absolute(dir / "report/index.html");
    const std::string html = kktest::readFile(page);
    size_t charts = 0;
    for (size_t at = html.find("<svg class=\"chart-svg\""); at != std::string::npos;
         at = html.find("<svg class=\"chart-svg\"", at + 1))
        ++charts;
    ASSERT_GT(charts, 10u);

    std::vector<std::string> args{"--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--user-data-dir=" + (dir / "browser-profile").string(),
                                  "--virtual-time-budget=10000",
                                  "--dump-dom",
                                  "file://" + page.string()};
    // Chromium's sandbox refuses to start as root; nowhere else is it switched off.
    if (::geteuid() == 0) args.insert(args.begin(), "--no-sandbox");
    kktest::AppProcess::Launch launch;
    launch.binary = chromium.c_str();
    kktest::AppProcess browser(dir.path(), args, launch);
    ASSERT_EQ(browser.wait(), 0) << browser.err();
    const std::string dom = browser.out();
    EXPECT_EQ(bodyAttribute(dom, "data-charts"), std::to_string(charts)) << browser.err();
    EXPECT_EQ(bodyAttribute(dom, "data-charts-drawn"), std::to_string(charts));
    EXPECT_EQ(bodyAttribute(dom, "data-charts-missing"), "");
}

}  // namespace
