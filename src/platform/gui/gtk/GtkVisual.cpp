#include "platform/gui/gtk/GtkVisual.h"

// Kept apart: Xlib's macros clash with the windowing layer's names.
#include <gdk/gdkx.h>

namespace platform::gtk {

GdkVisual* ServerDefaultVisual(GdkScreen* screen) {
    if (!screen || !GDK_IS_X11_SCREEN(screen)) return nullptr;
    Display* display = gdk_x11_display_get_xdisplay(gdk_screen_get_display(screen));
    const Visual* visual = DefaultVisual(display, gdk_x11_screen_get_screen_number(screen));
    return visual ? gdk_x11_screen_lookup_visual(screen, visual->visualid) : nullptr;
}

}  // namespace platform::gtk
