#pragma once
// The embedded browser of the tests: no page runs; it records what the
// window asks of it (pages, scripts) and lets the test play the page's side
// (its calls and its address).

#include <map>
#include <string>
#include <vector>

#include "platform/gui/web/EmbeddedBrowser.h"

namespace platform::headless {

class RecordingBrowser : public EmbeddedBrowser {
public:
    RecordingBrowser(HWND host, BrowserOptions options) : m_host(host), m_options(std::move(options)) {}
    ~RecordingBrowser() override;

    void LoadPage(const std::string& name) override;
    void EvaluateScript(const std::string& script) override { m_scripts.push_back(script); }
    // No page runs: the value is null.
    void EvaluateScript(const std::string& script, std::function<void(const std::string& json)> done) override {
        m_scripts.push_back(script);
        if (done) done("null");
    }
    std::string CurrentAddress() const override { return m_address; }
    void FollowHost() override { ++m_follows; }
    std::vector<std::string> RequestedAddresses() const override { return m_requested; }

    // The page's side.
    std::string CallFromPage(const std::string& method, const std::string& argumentJson = "null") const;
    void NavigateTo(const std::string& address) { m_address = address; }
    bool ServePage(const std::string& name, PageResource* page) const;

    HWND Host() const { return m_host; }
    const BrowserOptions& Options() const { return m_options; }
    const std::vector<std::string>& Scripts() const { return m_scripts; }
    const std::vector<std::string>& LoadedPages() const { return m_pages; }
    int FollowCount() const { return m_follows; }

private:
    HWND m_host;
    BrowserOptions m_options;
    std::string m_address;
    std::vector<std::string> m_pages;
    std::vector<std::string> m_requested;
    std::vector<std::string> m_scripts;
    int m_follows = 0;
};

// Installs the recording browser as the factory for its lifetime.
class BrowserRecorder {
public:
    BrowserRecorder();
    ~BrowserRecorder();
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;
    // The live browser of a host window, or null.
    RecordingBrowser* For(HWND host) const;
    int CreatedCount() const { return m_created; }

private:
    friend class RecordingBrowser;
    std::map<HWND, RecordingBrowser*> m_live;
    int m_created = 0;
};

}  // namespace platform::headless
