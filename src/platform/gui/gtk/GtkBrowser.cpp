/*
 * Embeds a WebKitGTK view in a host window and lets its page and the program talk. ServeScheme
 * answers page addresses by finding the browser through a pointer stored on the view and asking
 * its pages callback. Script calls from the page come in through OnScriptCall; scripts for the
 * page go out through EvaluateScript. FollowHost does not move the view itself but starts a short
 * timer, after which Place does the work. The views share one web context, made on first use and
 * dropped by ReleaseWebKitContext.
 */
#include "platform/gui/gtk/GtkBrowser.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>

#include "platform/base/Trace.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Window.h"

XH_TRACE_ROUTINE(BrowserTrace, "browser")

namespace platform::gtk {

namespace {

constexpr const char* kHandlerName = "external";
// Names the view's pointer to its WebKitBrowser. The destructor clears it, so a request handled
// after that finds null.
constexpr const char* kBrowserKey = "xh-browser";

class WebKitBrowser;

WebKitBrowser* BrowserOfView(WebKitWebView* view) {
    return view ? static_cast<WebKitBrowser*>(g_object_get_data(G_OBJECT(view), kBrowserKey)) : nullptr;
}

// One ephemeral context for the pages of a front end's lifetime: no
// cookies, cache or local storage are written to the user's folders.
WebKitWebContext* SharedContext();

class WebKitBrowser : public EmbeddedBrowser {
public:
    WebKitBrowser(HWND host, const BrowserOptions& options, NativeLayerLookup layers)
        : m_host(host), m_options(options), m_layers(std::move(layers)) {
        WebKitUserContentManager* content = webkit_user_content_manager_new();
        // Connected before the handler is registered, so no message can come in without a
        // receiver. The signal detail after the double colon must equal the registered name.
        g_signal_connect(content, (std::string("script-message-with-reply-received::") + kHandlerName).c_str(),
                         G_CALLBACK(OnScriptCall), this);
        webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, nullptr);
        m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedContext(),
                                              "user-content-manager", content, nullptr));
        g_object_unref(content);
        // Turns the floating reference into one the browser owns, so the view survives being taken
        // out of a container in Place.
        g_object_ref_sink(m_view);
        g_object_set_data(G_OBJECT(m_view), kBrowserKey, this);
        WebKitSettings* settings = webkit_web_view_get_settings(m_view);
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
        webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
        g_signal_connect(m_view, "resource-load-started", G_CALLBACK(OnResourceLoad), this);
        g_signal_connect(m_view, "button-press-event", G_CALLBACK(OnButtonPress), this);
        FollowHost();
    }

    ~WebKitBrowser() override {
        // The timer holds a bare pointer to this object and must go first. The browser's own
        // reference keeps the view valid through removal and destruction, and is dropped last.
        if (m_followSource) g_source_remove(m_followSource);
        g_object_set_data(G_OBJECT(m_view), kBrowserKey, nullptr);
        if (GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(m_view)))
            gtk_container_remove(GTK_CONTAINER(parent), GTK_WIDGET(m_view));
        gtk_widget_destroy(GTK_WIDGET(m_view));
        g_object_unref(m_view);
    }

    // Starts the load and returns. OnScriptCall tests for the same prefix, so pages loaded here
    // can call the program.
    void LoadPage(const std::string& name) override {
        webkit_web_view_load_uri(m_view, (kPageAddressPrefix + name).c_str());
    }

    // No completion callback is given, so the result and a script error are both dropped.
    void EvaluateScript(const std::string& script) override {
        webkit_web_view_evaluate_javascript(m_view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
    }

    void EvaluateScript(const std::string& script, std::function<void(const std::string& json)> done) override {
        // The evaluation finishes after this method has returned, so the callback moves to the
        // heap; the completion lambda takes it into a unique_ptr, which frees it.
        auto* pending = new std::function<void(const std::string&)>(std::move(done));
        webkit_web_view_evaluate_javascript(
            m_view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
            [](GObject* view, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::function<void(const std::string&)>> callback(
                    static_cast<std::function<void(const std::string&)>*>(data));
                // Stays as it is when the script fails or its value has no JSON form, so done
                // still gets valid JSON.
                std::string json = "null";
                GError* error = nullptr;
                if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
                    if (gchar* text = jsc_value_to_json(value, 0)) {
                        json = text;
                        g_free(text);
                    }
                    g_object_unref(value);
                }
                if (error) g_error_free(error);
                if (*callback) (*callback)(json);
            },
            pending);
    }

    std::string CurrentAddress() const override {
        const gchar* uri = webkit_web_view_get_uri(m_view);
        return uri ? uri : "";
    }

    void FollowHost() override {
        // Placed once the layer's own handling is over, when the host's
        // top-level window has its native window.
        if (m_followSource) return;
        // Further calls during the 20 ms are covered by the pending timer, so a burst of moves
        // leads to one Place.
        m_followSource = g_timeout_add(
            20,
            [](gpointer self) -> gboolean {
                auto* b = static_cast<WebKitBrowser*>(self);
                // Cleared before Place, because Place may call FollowHost, which does nothing
                // while an id is set.
                b->m_followSource = 0;
                b->Place();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    std::vector<std::string> RequestedAddresses() const override { return m_requested; }

    bool Serve(const std::string& name, PageResource* page) const { return m_options.pages && m_options.pages(name, page); }

private:
    void Place() {
        if (!IsWindow(m_host)) return;
        HWND top = GetTopLevel(m_host);
        GtkWidget* layer = m_layers ? m_layers(top) : nullptr;
        GtkWidget* widget = GTK_WIDGET(m_view);
        // Tried again after 20 ms while the host is visible. A hidden host ends the retries, and
        // another FollowHost call is then needed to place the view.
        if (!layer) {
            // The top-level window is not on screen yet.
            if (IsWindowVisible(m_host)) FollowHost();
            return;
        }
        RECT windowRect, client;
        GetWindowRect(top, &windowRect);
        GetClientRect(m_host, &client);
        POINT origin{0, 0};
        ClientToScreen(m_host, &origin);
        // Positions in the layer count from the top-level window's corner: a client origin at
        // (130, 90) in a window at (100, 50) gives (30, 40).
        const int x = origin.x - windowRect.left, y = origin.y - windowRect.top;
        // A widget has at most one parent, so a host that moved under another top-level window
        // needs the removal before gtk_fixed_put.
        if (gtk_widget_get_parent(widget) != layer) {
            if (GtkWidget* old = gtk_widget_get_parent(widget)) gtk_container_remove(GTK_CONTAINER(old), widget);
            gtk_fixed_put(GTK_FIXED(layer), widget, x, y);
        } else {
            gtk_fixed_move(GTK_FIXED(layer), widget, x, y);
        }
        gtk_widget_set_size_request(widget, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
        if (IsWindowVisible(m_host)) gtk_widget_show(widget);
        else gtk_widget_hide(widget);
    }

    // Passes a message object's method and arg to the calls callback. The message is refused
    // unless the page's address begins with the prefix, a callback is set and the value is an
    // object. Both paths return TRUE because a reply has been given either way.
    static gboolean OnScriptCall(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                 gpointer self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        // Only the program's own page may call the window.
        if (b->CurrentAddress().rfind(kPageAddressPrefix, 0) != 0 || !b->m_options.calls || !jsc_value_is_object(value)) {
            webkit_script_message_reply_return_error_message(reply, "refused");
            return TRUE;
        }
        JSCValue* method = jsc_value_object_get_property(value, "method");
        JSCValue* argument = jsc_value_object_get_property(value, "arg");
        gchar* methodText = jsc_value_to_string(method);
        gchar* argumentJson = jsc_value_to_json(argument, 0);
        // The callback runs to its end here while the page waits for the reply. Its answer has to
        // be JSON, since it is parsed below; an argument without a JSON form arrives as null.
        const std::string answer = b->m_options.calls(methodText ? methodText : "", argumentJson ? argumentJson : "null");
        g_free(methodText);
        g_free(argumentJson);
        g_object_unref(method);
        g_object_unref(argument);
        JSCValue* result = jsc_value_new_from_json(jsc_value_get_context(value), answer.c_str());
        webkit_script_message_reply_return_value(reply, result);
        g_object_unref(result);
        return TRUE;
    }

    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        // Response decisions are of another class, so they must leave before the cast to a
        // navigation decision.
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string address = uri ? uri : "";
        // New windows are refused whatever their address; other navigation goes by the allowed
        // hosts. TRUE says the decision is made, FALSE leaves it to WebKit.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !NavigationAllowed(address, b->m_options.allowedHosts)) {
            BrowserTrace("navigation refused: %s\n", address.substr(0, 200).c_str());
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }

    // A double click on the page also reaches the host window (posted: the
    // host may move the browser to another window when it handles it).
    static gboolean OnButtonPress(GtkWidget*, GdkEventButton* e, gpointer self) {
        // Place lays the view over the host's client area, so the event's coordinates serve as the
        // host's. FALSE lets the page handle the click as well.
        if (e->type == GDK_2BUTTON_PRESS && e->button == 1)
            PostMessage(static_cast<WebKitBrowser*>(self)->m_host, WM_LBUTTONDBLCLK, MK_LBUTTON,
                        MAKELPARAM(static_cast<int>(e->x), static_cast<int>(e->y)));
        return FALSE;
    }

    // Records the page and its subresources as they start to load, in order and with repeats, for
    // RequestedAddresses.
    static void OnResourceLoad(WebKitWebView*, WebKitWebResource*, WebKitURIRequest* request, gpointer self) {
        if (const gchar* uri = webkit_uri_request_get_uri(request)) static_cast<WebKitBrowser*>(self)->m_requested.push_back(uri);
    }

    HWND m_host;
    BrowserOptions m_options;
    NativeLayerLookup m_layers;
    WebKitWebView* m_view = nullptr;
    guint m_followSource = 0;
    std::vector<std::string> m_requested;
};

void ServeScheme(WebKitURISchemeRequest* request, gpointer) {
    WebKitBrowser* browser = BrowserOfView(webkit_uri_scheme_request_get_web_view(request));
    const gchar* path = webkit_uri_scheme_request_get_path(request);
    // Leading slashes are dropped, so /a/b.js is asked for as a/b.js.
    std::string name = path ? path : "";
    while (!name.empty() && name.front() == '/') name.erase(0, 1);
    PageResource page;
    if (!browser || !browser->Serve(name, &page)) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // g_bytes_new copies the body, which WebKit may read after the local page is gone. The stream
    // and the request take references of their own, so both local ones are released.
    GBytes* bytes = g_bytes_new(page.body.data(), page.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(page.body.size()), page.mimeType.c_str());
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

WebKitWebContext* g_context = nullptr;

WebKitWebContext* SharedContext() {
    if (g_context) return g_context;
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    g_context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, nullptr));
    g_object_unref(data);
    webkit_web_context_set_cache_model(g_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_register_uri_scheme(g_context, kPageScheme, ServeScheme, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(g_context);
    // Secure, so that the provider's https scripts are not mixed content.
    webkit_security_manager_register_uri_scheme_as_secure(security, kPageScheme);
    return g_context;
}

}  // namespace

std::unique_ptr<EmbeddedBrowser> CreateWebKitBrowser(HWND host, const BrowserOptions& options, NativeLayerLookup layers) {
    return std::make_unique<WebKitBrowser>(host, options, std::move(layers));
}

// Views still alive keep the old context through their own references; a browser created later
// gets a new one.
void ReleaseWebKitContext() {
    if (!g_context) return;
    g_object_unref(g_context);
    g_context = nullptr;
}

}  // namespace platform::gtk
