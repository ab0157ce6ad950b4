/*
 * Holds the browser factory and decides which addresses a page may go to. CreateEmbeddedBrowser
 * asks the installed factory for a browser. NavigationAllowed lowercases the address, lets the
 * program's scheme and about:blank through, and for http or https compares the host from
 * AddressHost with the allowed list.
 */
#include "platform/gui/web/EmbeddedBrowser.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

BrowserFactory& Factory() {
    // A function-local static is built on first use, so a factory can be set even during static
    // initialisation elsewhere.
    static BrowserFactory factory;
    return factory;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void SetBrowserFactory(BrowserFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<EmbeddedBrowser> CreateEmbeddedBrowser(HWND host, const BrowserOptions& options) {
    if (!Factory()) return nullptr;
    return Factory()(host, options);
}

std::string AddressHost(const std::string& address) {
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos) return "";
    const size_t start = scheme + 3;
    size_t end = address.find_first_of("/?#", start);
    if (end == std::string::npos) end = address.size();
    std::string authority = address.substr(start, end - start);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (const size_t colon = authority.find(':'); colon != std::string::npos) authority.erase(colon);
    return Lower(authority);
}

bool NavigationAllowed(const std::string& address, const std::vector<std::string>& allowedHosts) {
    const std::string lower = Lower(address);
    if (lower.rfind(std::string(kPageScheme) + ":", 0) == 0 || lower == "about:blank") return true;
    if (lower.rfind("https://", 0) != 0 && lower.rfind("http://", 0) != 0) return false;
    const std::string host = AddressHost(lower);
    if (host.empty()) return false;
    for (const std::string& allowed : allowedHosts) {
        const std::string a = Lower(allowed);
        if (a.empty()) continue;
        // The added dot keeps the match on a label boundary: "a.b" admits "x.a.b" but not "xa.b".
        if (host == a || EndsWith(host, "." + a)) return true;
    }
    return false;
}

}  // namespace platform
