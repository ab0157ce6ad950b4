/*
 * Stands in for the embedded browser in tests. BrowserRecorder installs a factory that makes
 * RecordingBrowser objects and indexes them by host window; a browser takes itself out of that
 * index through g_recorder when it is destroyed. CallFromPage and ServePage run the window's own
 * callbacks as a page would.
 */
#include "platform/gui/headless/HeadlessBrowser.h"

namespace platform::headless {

namespace {
BrowserRecorder* g_recorder = nullptr;
}

RecordingBrowser::~RecordingBrowser() {
    if (g_recorder) {
        auto it = g_recorder->m_live.find(m_host);
        // A newer browser for the same host may have replaced this entry, so it is erased only
        // while it still points here.
        if (it != g_recorder->m_live.end() && it->second == this) g_recorder->m_live.erase(it);
    }
}

void RecordingBrowser::LoadPage(const std::string& name) {
    m_pages.push_back(name);
    m_address = kPageAddressPrefix + name;
    m_requested.push_back(m_address);
}

std::string RecordingBrowser::CallFromPage(const std::string& method, const std::string& argumentJson) const {
    return m_options.calls ? m_options.calls(method, argumentJson) : "null";
}

bool RecordingBrowser::ServePage(const std::string& name, PageResource* page) const {
    return m_options.pages && m_options.pages(name, page);
}

BrowserRecorder::BrowserRecorder() {
    g_recorder = this;
    SetBrowserFactory([this](HWND host, const BrowserOptions& options) -> std::unique_ptr<EmbeddedBrowser> {
        auto browser = std::make_unique<RecordingBrowser>(host, options);
        m_live[host] = browser.get();
        ++m_created;
        return browser;
    });
}

BrowserRecorder::~BrowserRecorder() {
    SetBrowserFactory(nullptr);
    // Browsers that outlive the recorder see null here and leave m_live alone.
    g_recorder = nullptr;
}

RecordingBrowser* BrowserRecorder::For(HWND host) const {
    auto it = m_live.find(host);
    return it == m_live.end() ? nullptr : it->second;
}

}  // namespace platform::headless
