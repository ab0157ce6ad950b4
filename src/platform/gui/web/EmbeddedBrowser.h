#pragma once
// The embedded browser a window shows a page of the program in: pages come
// from the program's own scheme ("xhres:///name"), the window evaluates
// scripts in the page and answers the page's calls. A front end installs a
// factory (GTK: a WebKit view placed over the host window); without one
// there is no browser and Create gives null.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/core/WinTypes.h"

namespace platform {

// The scheme of the program's pages, and the prefix of their addresses.
constexpr const char* kPageScheme = "xhres";
constexpr const char* kPageAddressPrefix = "xhres:///";

// A page of the program: its bytes and MIME type ("text/html"...).
struct PageResource {
    std::string body;
    std::string mimeType;
};
// Resolves "name" of "xhres:///name"; false when there is no such page.
using PageSource = std::function<bool(const std::string& name, PageResource* page)>;

// The page's call `method(argument)`; the answer is a JSON value text that
// the page's promise resolves to.
using ScriptCallHandler = std::function<std::string(const std::string& method, const std::string& argumentJson)>;

struct BrowserOptions {
    PageSource pages;
    ScriptCallHandler calls;
    // Hosts (besides the program's scheme) that the page and its frames may
    // load from; any other navigation is refused.
    std::vector<std::string> allowedHosts;
};

class EmbeddedBrowser {
public:
    virtual ~EmbeddedBrowser() = default;
    // Shows "xhres:///name".
    virtual void LoadPage(const std::string& name) = 0;
    virtual void EvaluateScript(const std::string& script) = 0;
    // done gets the script's value as JSON ("null" when it failed).
    virtual void EvaluateScript(const std::string& script, std::function<void(const std::string& json)> done) = 0;
    // The address shown now ("" before the first load).
    virtual std::string CurrentAddress() const = 0;
    // Follows the host window's place, size, visibility and top-level window.
    virtual void FollowHost() = 0;
    // Every address the page asked for, in order (pages, scripts, frames...).
    virtual std::vector<std::string> RequestedAddresses() const = 0;
};

using BrowserFactory = std::function<std::unique_ptr<EmbeddedBrowser>(HWND host, const BrowserOptions& options)>;

// The front end's factory (an empty one: none).
void SetBrowserFactory(BrowserFactory factory);
std::unique_ptr<EmbeddedBrowser> CreateEmbeddedBrowser(HWND host, const BrowserOptions& options);

// "https://a.b:8/x" -> "a.b"; "" when the address has no host.
std::string AddressHost(const std::string& address);
// Whether a navigation to the address may go ahead: our scheme, "about:blank",
// or http(s) to one of the hosts (or a subdomain of one).
bool NavigationAllowed(const std::string& address, const std::vector<std::string>& allowedHosts);

}  // namespace platform
