/*
 * Routes clipboard text to an installed backend or, without one, to a string kept in the process.
 * The backend is picked and used under one mutex, so it cannot be swapped in the middle of a call.
 */
#include "platform/gui/shell/Clipboard.h"

#include <mutex>

namespace platform {

namespace {

class ProcessClipboard : public ClipboardBackend {
public:
    bool SetText(const std::string& utf8) override {
        m_text = utf8;
        m_has = true;
        return true;
    }
    bool GetText(std::string* utf8) override {
        // An empty string that was set still counts as text; only a clipboard never written
        // answers false.
        if (!m_has) return false;
        *utf8 = m_text;
        return true;
    }

private:
    std::string m_text;
    bool m_has = false;
};

std::mutex g_mutex;
ProcessClipboard g_process;
ClipboardBackend* g_backend = nullptr;

ClipboardBackend& Current() { return g_backend ? *g_backend : g_process; }

}  // namespace

void SetClipboardBackend(ClipboardBackend* backend) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_backend = backend;
}

bool SetClipboardText(const std::string& utf8) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return Current().SetText(utf8);
}

bool GetClipboardText(std::string* utf8) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return utf8 && Current().GetText(utf8);
}

}  // namespace platform
