#pragma once
// The GTK 3 front end (X11): one native window per visible top-level window
// of the layer, showing its image; mouse, wheel and keys become the layer's
// input; moves, topmost and full screen follow the layer's windows; the
// clipboard, the file and folder choosers and file drops are GTK's. The
// layer's message waits run GTK's main loop, so a program keeps using the
// layer's own message loops.

#include <cstdint>

#include "platform/gui/core/WinTypes.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::gtk {

class GtkFrontEndImpl;

// Installs the front end for its lifetime. Ok() is false when there is no
// display (nothing is installed then).
class GtkSession {
public:
    GtkSession();
    ~GtkSession();
    GtkSession(const GtkSession&) = delete;
    GtkSession& operator=(const GtkSession&) = delete;

    bool Ok() const { return m_impl != nullptr; }
    // Handles layer messages and GTK events for about that long (tests).
    void Pump(uint32_t ms);
    // The native layer above a top-level window's image, where a native
    // widget (the map window's browser) can be placed at pixel positions.
    GtkWidget* NativeLayer(HWND topLevel);

private:
    GtkFrontEndImpl* m_impl = nullptr;
};

}  // namespace platform::gtk
