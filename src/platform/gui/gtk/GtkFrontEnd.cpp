/*
 * Mirrors the layer's top-level windows as GTK windows and carries traffic both ways. GtkSession
 * starts GTK and owns one GtkFrontEndImpl, which installs itself as front end, clipboard backend,
 * chooser handler, browser factory and GUI clock, and takes these back when it ends. Calls from
 * the layer look up the HWND in m_windows and change or redraw the GTK window; GTK signals arrive
 * in static handlers that recover the HWND from the widget and pass input, moves and closes to the
 * layer. The placed rectangle and iconic flag kept for a window stop a change from echoing between
 * the two sides. GTK is used on the constructing thread, and image changes from other threads are
 * queued to it.
 */
#include "platform/gui/gtk/GtkFrontEnd.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <thread>

#include "platform/base/Trace.h"
#include "platform/gui/dialogs/Choosers.h"
#include "platform/gui/shell/Clipboard.h"
#include "platform/gui/core/FrontEnd.h"
#include "platform/gui/core/Image.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/shell/Shell.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/gtk/GtkBrowser.h"
#include "platform/gui/gtk/GtkKeys.h"
#include "platform/gui/gtk/GtkPumpClock.h"
#include "platform/gui/gtk/GtkVisual.h"

XH_TRACE_ROUTINE(GtkTrace, "gtk")

namespace platform::gtk {

namespace {

// Plain pointers into one widget tree: destroying window also destroys area and native, so copying
// the struct or erasing its map entry frees nothing by itself.
struct NativeWindow {
    HWND hwnd = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;     // shows the layer's image
    GtkWidget* native = nullptr;   // GtkFixed above it for native widgets
    RECT placed{};                 // the rectangle last given to GTK
    bool iconic = false;           // minimised, as last given to GTK
};

// Ids without a case fall back to "default", so the result is never null.
const char* CursorName(int id) {
    switch (id) {
    case 32513: return "text";
    case 32514: return "wait";
    case 32515: return "crosshair";
    case 32642: return "nwse-resize";
    case 32643: return "nesw-resize";
    case 32644: return "ew-resize";
    case 32645: return "ns-resize";
    case 32646: return "move";
    case 32648: return "not-allowed";
    case 32649: return "pointer";
    default: return "default";
    }
}

// GDK counts 1 left, 2 middle, 3 right. Other buttons, such as 8, give 0, which OnButton takes as
// nothing to send.
UINT ButtonOf(guint button) {
    switch (button) {
    case 1: return VK_LBUTTON;
    case 2: return VK_MBUTTON;
    case 3: return VK_RBUTTON;
    default: return 0;
    }
}

}  // namespace

// Construct after GTK has been initialised, and on the thread that will run GTK: m_thread records
// that thread, and ImageChanged compares against it.
class GtkFrontEndImpl : public FrontEnd, public ClipboardBackend {
public:
    GtkFrontEndImpl() {
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
        if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
        if (monitor) {
            GdkRectangle geometry;
            gdk_monitor_get_geometry(monitor, &geometry);
            SetScreenSize(geometry.width, geometry.height);
        }
        // The previous clock is saved before being replaced, since the destructor must put it back
        // before m_clock goes away with this object.
        m_previousClock = &GuiClock();
        SetGuiClock(&m_clock);
        SetFrontEnd(this);
        SetClipboardBackend(this);
        SetChooserHandler([this](const ChooserRequest& r, std::vector<std::string>* paths) { return Choose(r, paths); });
        SetBrowserFactory([this](HWND host, const BrowserOptions& options) {
            // The browser gets a lookup instead of a widget pointer, so it finds the current layer
            // at the time it asks, or null when the window has no GTK counterpart.
            return CreateWebKitBrowser(host, options, [this](HWND top) { return NativeLayer(top); });
        });
        // Windows that exist already.
        HWND tops[256];
        const int n = EnumTopLevelWindows(tops, 256);
        // Takes the same path as later changes, so hidden windows are passed over here and get a
        // GTK window when they are first reported visible.
        for (int i = 0; i < n; ++i) TopLevelChanged(tops[i]);
    }

    ~GtkFrontEndImpl() override {
        // The factory goes first, so no new browser can be made through it once the WebKit context
        // is released. The other hooks are cleared while this object is still whole, because they
        // point into it.
        SetBrowserFactory(nullptr);
        ReleaseWebKitContext();
        SetChooserHandler(nullptr);
        SetClipboardBackend(nullptr);
        SetFrontEnd(nullptr);
        SetGuiClock(m_previousClock);
        for (auto& entry : m_windows) {
            // Native widgets are detached before the window is destroyed, as destroying a GTK
            // container destroys the children still in it.
            ReleaseNativeWidgets(entry.second);
            gtk_widget_destroy(entry.second.window);
        }
        m_windows.clear();
        // Runs what is still queued in the main loop. Idle calls left by ImageChanged hold a
        // pointer to this object, so they must run before it is gone; with m_windows empty they
        // find no window and just free their data.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

    GtkWidget* NativeLayer(HWND top) {
        auto it = m_windows.find(top);
        return it == m_windows.end() ? nullptr : it->second.native;
    }

    // FrontEnd
    void TopLevelChanged(HWND hwnd) override {
        if (!IsWindow(hwnd)) return;
        const bool visible = IsWindowVisible(hwnd) != 0;
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) {
            // A window gets its GTK counterpart when first seen visible. Later hiding keeps the
            // entry and merely hides the GTK window.
            if (!visible) return;
            it = m_windows.emplace(hwnd, Make(hwnd)).first;
        }
        NativeWindow& w = it->second;
        RECT r;
        GetWindowRect(hwnd, &r);
        if (!EqualRect(&r, &w.placed)) {
            // Recorded before GTK is asked to move, so the configure event that reports this
            // position matches and OnConfigure sends nothing back. A layer rectangle of 100,50 to
            // 500,350 becomes size 400 by 300 at 100,50; empty sizes are raised to 1 because GTK
            // wants positive ones.
            w.placed = r;
            gtk_widget_set_size_request(w.area, std::max<LONG>(1, r.right - r.left), std::max<LONG>(1, r.bottom - r.top));
            gtk_window_resize(GTK_WINDOW(w.window), std::max<LONG>(1, r.right - r.left), std::max<LONG>(1, r.bottom - r.top));
            gtk_window_move(GTK_WINDOW(w.window), r.left, r.top);
        }
        gtk_window_set_keep_above(GTK_WINDOW(w.window), (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
        if (IsWindowFullScreen(hwnd)) gtk_window_fullscreen(GTK_WINDOW(w.window));
        else gtk_window_unfullscreen(GTK_WINDOW(w.window));
        if (visible && !gtk_widget_get_visible(w.window)) gtk_widget_show_all(w.window);
        if (!visible && gtk_widget_get_visible(w.window)) gtk_widget_hide(w.window);
        const bool iconic = IsIconic(hwnd) != 0;
        // Compared with the last state given to GTK, so that repeated changes to a window don't
        // iconify or deiconify it again.
        if (iconic != w.iconic) {
            w.iconic = iconic;
            if (iconic) gtk_window_iconify(GTK_WINDOW(w.window));
            else gtk_window_deiconify(GTK_WINDOW(w.window));
        }
        gtk_widget_queue_draw(w.area);
    }

    void TopLevelDestroyed(HWND hwnd) override {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) return;
        // Must come before the destroy, or widgets placed by others would be destroyed with the
        // window.
        ReleaseNativeWidgets(it->second);
        gtk_widget_destroy(it->second.window);
        m_windows.erase(it);
    }

    void ImageChanged(HWND hwnd, const RECT& r) override {
        // The rectangle and HWND are copied to the heap and the call repeats on the GTK thread
        // from an idle source. The window is looked up there, not here, so m_windows is not
        // touched from another thread and a window destroyed meanwhile is simply not found.
        if (std::this_thread::get_id() != m_thread) {
            // The video output presents from its own thread: GTK is told on its thread.
            auto* change = new PendingChange{this, hwnd, r};
            g_idle_add(
                [](gpointer data) -> gboolean {
                    auto* c = static_cast<PendingChange*>(data);
                    c->impl->ImageChanged(c->hwnd, c->rect);
                    delete c;
                    // Removes the source after one run; a second run would use the freed change.
                    return G_SOURCE_REMOVE;
                },
                change);
            return;
        }
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) return;
        gtk_widget_queue_draw_area(it->second.area, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    void CursorChanged(HCURSOR cursor) override {
        GdkDisplay* display = gdk_display_get_default();
        GdkCursor* c = gdk_cursor_new_from_name(display, CursorName(CursorId(cursor)));
        // A widget has no GdkWindow until it is realised, so such windows are skipped. GDK keeps
        // its own reference to the cursor, which lets ours be dropped afterwards.
        for (auto& entry : m_windows)
            if (GdkWindow* g = gtk_widget_get_window(entry.second.window)) gdk_window_set_cursor(g, c);
        if (c) g_object_unref(c);
    }

    bool BeginMoveDrag(HWND hwnd, POINT screen) override {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end()) return false;
        // Hands the drag to the window manager as a left-button drag from root coordinates. The
        // call returns at once; the new positions come back through OnConfigure.
        gtk_window_begin_move_drag(GTK_WINDOW(it->second.window), 1, screen.x, screen.y, GDK_CURRENT_TIME);
        return true;
    }

    // Ends the blocking main loop iteration in GtkPumpClock::WaitFor, which then tests its event
    // again instead of waiting out the poll interval. Waking a main context is allowed from any
    // thread.
    void QueueWoken() override { WakeGtkWait(); }

    // ClipboardBackend
    bool SetText(const std::string& utf8) override {
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), utf8.c_str(), static_cast<gint>(utf8.size()));
        return true;
    }
    bool GetText(std::string* utf8) override {
        // Runs the main loop until the clipboard's owner answers, so other GTK handlers can run
        // during this call. On null the caller's string is left unchanged.
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        if (!text) return false;
        *utf8 = text;
        g_free(text);
        return true;
    }

private:
    struct PendingChange {
        GtkFrontEndImpl* impl;
        HWND hwnd;
        RECT rect;
    };

    // Builds the widget tree without showing or placing it: placed stays all zero, so the caller's
    // comparison then sets the real size and position.
    NativeWindow Make(HWND hwnd) {
        NativeWindow w;
        w.hwnd = hwnd;
        // Owned pop-ups (menus, drop lists, tips) stay out of the window manager's hands.
        const bool popup = GetWindow(hwnd, GW_OWNER) != nullptr || (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        w.window = gtk_window_new(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
        // The visual has to be chosen before the window is realised; a later change would not
        // reach the existing GdkWindow.
        if (GdkVisual* visual = ServerDefaultVisual(gtk_widget_get_screen(w.window))) gtk_widget_set_visual(w.window, visual);
        gtk_window_set_decorated(GTK_WINDOW(w.window), FALSE);
        gtk_window_set_title(GTK_WINDOW(w.window), GetWindowTextString(hwnd).c_str());
        GtkWidget* overlay = gtk_overlay_new();
        w.area = gtk_drawing_area_new();
        w.native = gtk_fixed_new();
        gtk_widget_set_halign(w.native, GTK_ALIGN_START);
        gtk_widget_set_valign(w.native, GTK_ALIGN_START);
        // The drawing area is the overlay's main child and so sets its size, while the fixed
        // container floats above it from the top left corner.
        gtk_container_add(GTK_CONTAINER(overlay), w.area);
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay), w.native);
        // Lets mouse events over empty parts of the fixed container reach the drawing area below;
        // otherwise the container could swallow the input meant for the image.
        gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), w.native, TRUE);
        gtk_container_add(GTK_CONTAINER(w.window), overlay);
        gtk_widget_add_events(w.area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                          GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
        gtk_widget_add_events(w.window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
        gtk_widget_set_can_focus(w.window, TRUE);
        // Both widgets carry the handle because signals arrive on either one, and HwndOf reads it
        // from whichever widget raised the signal.
        g_object_set_data(G_OBJECT(w.area), "xh-hwnd", hwnd);
        g_object_set_data(G_OBJECT(w.window), "xh-hwnd", hwnd);
        g_signal_connect(w.area, "draw", G_CALLBACK(OnDraw), nullptr);
        g_signal_connect(w.area, "button-press-event", G_CALLBACK(OnButton), nullptr);
        g_signal_connect(w.area, "button-release-event", G_CALLBACK(OnButton), nullptr);
        g_signal_connect(w.area, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);
        g_signal_connect(w.area, "scroll-event", G_CALLBACK(OnScroll), nullptr);
        g_signal_connect(w.window, "key-press-event", G_CALLBACK(OnKey), nullptr);
        g_signal_connect(w.window, "key-release-event", G_CALLBACK(OnKey), nullptr);
        // Needs the object itself, since it compares with and updates the entry in m_windows; the
        // other handlers do with the widget's handle.
        g_signal_connect(w.window, "configure-event", G_CALLBACK(OnConfigure), this);
        g_signal_connect(w.window, "delete-event", G_CALLBACK(OnDelete), nullptr);
        g_signal_connect(w.window, "window-state-event", G_CALLBACK(OnWindowState), nullptr);
        static GtkTargetEntry uris = {const_cast<gchar*>("text/uri-list"), 0, 0};
        gtk_drag_dest_set(w.area, GTK_DEST_DEFAULT_ALL, &uris, 1, GDK_ACTION_COPY);
        g_signal_connect(w.area, "drag-data-received", G_CALLBACK(OnDrop), nullptr);
        return w;
    }

    // Native widgets (a browser) belong to whoever placed them: they outlive
    // the window and are placed again by their owner.
    static void ReleaseNativeWidgets(NativeWindow& w) {
        // The list is a copy, so removing children while walking it is fine. Removal drops the
        // container's reference, so a widget lives on only if its owner holds one of its own.
        GList* children = gtk_container_get_children(GTK_CONTAINER(w.native));
        for (GList* c = children; c; c = c->next) gtk_container_remove(GTK_CONTAINER(w.native), GTK_WIDGET(c->data));
        g_list_free(children);
    }

    static HWND HwndOf(GtkWidget* widget) { return static_cast<HWND>(g_object_get_data(G_OBJECT(widget), "xh-hwnd")); }

    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer) {
        Image image;
        if (!CopyWindowImage(HwndOf(widget), &image) || image.width <= 0 || image.height <= 0) return FALSE;
        // The surface uses the pixels in place, four bytes each, so image must outlive it;
        // destroying the surface before returning ensures that. The RGB24 format ignores the
        // fourth byte, so alpha in the image has no effect.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_RGB24, image.width, image.height,
            image.width * 4);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(surface);
        return TRUE;
    }

    static gboolean OnButton(GtkWidget*, GdkEventButton* e, gpointer) {
        // The layer makes its own double clicks from the single presses.
        if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
        const UINT button = ButtonOf(e->button);
        if (button) InputMouseButton(POINT{static_cast<LONG>(e->x_root), static_cast<LONG>(e->y_root)}, button, e->type == GDK_BUTTON_PRESS);
        return TRUE;
    }

    static gboolean OnMotion(GtkWidget*, GdkEventMotion* e, gpointer) {
        InputMouseMove(POINT{static_cast<LONG>(e->x_root), static_cast<LONG>(e->y_root)});
        return TRUE;
    }

    static gboolean OnScroll(GtkWidget*, GdkEventScroll* e, gpointer) {
        int delta = 0;
        if (e->direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
        else if (e->direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
        else if (e->direction == GDK_SCROLL_SMOOTH) delta = static_cast<int>(-e->delta_y * WHEEL_DELTA);
        if (delta) InputMouseWheel(POINT{static_cast<LONG>(e->x_root), static_cast<LONG>(e->y_root)}, delta);
        return TRUE;
    }

    static gboolean OnKey(GtkWidget*, GdkEventKey* e, gpointer) {
        const bool down = e->type == GDK_KEY_PRESS;
        // Only a press types a character; a release passes 0, so a key doesn't type twice.
        const uint32_t ch = down ? CharacterOf(e->keyval, (e->state & GDK_CONTROL_MASK) != 0) : 0;
        InputKey(VirtualKeyOf(e->keyval), down, ch);
        return TRUE;
    }

    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* e, gpointer self) {
        auto* impl = static_cast<GtkFrontEndImpl*>(self);
        HWND hwnd = HwndOf(widget);
        auto it = impl->m_windows.find(hwnd);
        if (it == impl->m_windows.end()) return FALSE;
        // A move made by the window manager (a caption drag): the layer follows.
        if (e->x != it->second.placed.left || e->y != it->second.placed.top) {
            // The record is moved before the layer's window, so a TopLevelChanged that follows
            // finds equal rectangles and doesn't move the GTK window again. From 100,50 an event
            // at 130,70 shifts the record by 30,20 and keeps its size.
            OffsetRect(&it->second.placed, e->x - it->second.placed.left, e->y - it->second.placed.top);
            SetWindowPos(hwnd, nullptr, e->x, e->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return FALSE;
    }

    static gboolean OnDelete(GtkWidget* widget, GdkEvent*, gpointer) {
        // The layer's window decides whether to close. Returning TRUE keeps GTK from destroying
        // its window, which otherwise would leave a dead pointer in m_windows; TopLevelDestroyed
        // removes it when the layer's window really goes.
        PostMessage(HwndOf(widget), WM_CLOSE, 0, 0);
        return TRUE;
    }

    // Restored through the desktop (a task bar): the layer's window follows.
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* e, gpointer) {
        HWND hwnd = HwndOf(widget);
        // Acts when the minimised bit has just been cleared while the layer still counts the
        // window as minimised. A restore begun by the layer arrives with IsIconic already false
        // and is ignored.
        if ((e->changed_mask & GDK_WINDOW_STATE_ICONIFIED) && !(e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) &&
            IsIconic(hwnd))
            ShowWindow(hwnd, SW_RESTORE);
        return FALSE;
    }

    static void OnDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint,
                       guint time, gpointer) {
        std::vector<std::string> paths;
        if (gchar** uris = gtk_selection_data_get_uris(data)) {
            for (gchar** u = uris; *u; ++u)
                if (gchar* file = g_filename_from_uri(*u, nullptr, nullptr)) {
                    paths.push_back(file);
                    g_free(file);
                }
            g_strfreev(uris);
        }
        RECT r;
        GetWindowRect(HwndOf(widget), &r);
        // GTK gives the drop point relative to the drawing area, and the layer wants screen
        // coordinates: 20,30 in a window at 100,50 becomes 120,80.
        const bool ok = DropFiles(POINT{r.left + x, r.top + y}, paths) != 0;
        gtk_drag_finish(context, ok, FALSE, time);
    }

    // Any window below a top-level one will do as owner. Null means the dialog opens without a
    // parent, as when the owner has no GTK window yet.
    GtkWindow* Parent(HWND owner) {
        auto it = m_windows.find(owner ? GetTopLevel(owner) : nullptr);
        return it == m_windows.end() ? nullptr : GTK_WINDOW(it->second.window);
    }

    // Blocks in a nested main loop until the user answers. On acceptance one path is appended; on
    // cancel paths stays as it was and the result is false.
    bool Choose(const ChooserRequest& r, std::vector<std::string>* paths) {
        const GtkFileChooserAction action = r.kind == ChooserRequest::Folder   ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                            : r.kind == ChooserRequest::SaveFile ? GTK_FILE_CHOOSER_ACTION_SAVE
                                                                                 : GTK_FILE_CHOOSER_ACTION_OPEN;
        const char* accept = r.kind == ChooserRequest::SaveFile ? "_Save" : r.kind == ChooserRequest::Folder ? "_Select" : "_Open";
        GtkWidget* dialog = gtk_file_chooser_dialog_new(r.title.c_str(), Parent(r.owner), action, "_Cancel",
                                                        GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        gtk_file_chooser_set_create_folders(chooser, r.allowNewFolder || r.kind == ChooserRequest::SaveFile);
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!r.initialFolder.empty()) gtk_file_chooser_set_current_folder(chooser, r.initialFolder.c_str());
        if (r.kind == ChooserRequest::SaveFile && !r.initialName.empty())
            gtk_file_chooser_set_current_name(chooser, r.initialName.c_str());
        for (const FileFilter& f : r.filters) {
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, f.name.c_str());
            size_t start = 0;
            // Splits the patterns at semicolons and skips empty pieces. For "*.bmp;*.png", 11
            // characters long, the first piece ends at 5 and the second runs from 6 to 11; start
            // then becomes 12 and the loop ends.
            while (start <= f.patterns.size()) {
                const size_t end = std::min(f.patterns.find(';', start), f.patterns.size());
                if (end > start) gtk_file_filter_add_pattern(filter, f.patterns.substr(start, end - start).c_str());
                start = end + 1;
            }
            // The chooser takes over the new filter's floating reference, so it isn't released
            // here.
            gtk_file_chooser_add_filter(chooser, filter);
        }
        bool ok = false;
        if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
            if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
                paths->push_back(name);
                g_free(name);
                ok = true;
            }
        }
        gtk_widget_destroy(dialog);
        return ok;
    }

    GtkPumpClock m_clock;
    Clock* m_previousClock = nullptr;
    // Set during construction and not changed later, so other threads can read it in ImageChanged.
    std::thread::id m_thread = std::this_thread::get_id();
    std::map<HWND, NativeWindow> m_windows;
};

GtkSession::GtkSession() {
    // Unlike gtk_init, this returns false instead of ending the program when no display can be
    // opened. m_impl then stays null, which Ok reports and NativeLayer and the destructor allow
    // for.
    if (!gtk_init_check(nullptr, nullptr)) {
        GtkTrace("no display: the GTK front end is not started\n");
        return;
    }
    m_impl = new GtkFrontEndImpl;
}

GtkSession::~GtkSession() { delete m_impl; }

void GtkSession::Pump(uint32_t ms) {
    // Widened before multiplying, because 5000 ms is already 5,000,000,000 ns, more than 32 bits
    // hold. With ms at 0 the loop body doesn't run.
    const uint64_t end = GuiClock().NowNs() + static_cast<uint64_t>(ms) * 1000000u;
    while (GuiClock().NowNs() < end) {
        PumpMessages();
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        // Gives up the processor between rounds, so the call may return some milliseconds after
        // the requested time.
        SystemClock().SleepMs(5);
    }
}

GtkWidget* GtkSession::NativeLayer(HWND topLevel) { return m_impl ? m_impl->NativeLayer(topLevel) : nullptr; }

}  // namespace platform::gtk
