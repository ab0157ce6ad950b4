#pragma once
// The GTK front end's embedded browser: a WebKitGTK view placed over the
// host window, in the native layer of the host's top-level window.

#include <functional>
#include <memory>

#include "platform/gui/web/EmbeddedBrowser.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::gtk {

// The native layer (a GtkFixed) above a top-level window's image, or null.
using NativeLayerLookup = std::function<GtkWidget*(HWND topLevel)>;

std::unique_ptr<EmbeddedBrowser> CreateWebKitBrowser(HWND host, const BrowserOptions& options,
                                                     NativeLayerLookup layers);
// Ends the pages' context (and its web process) when the front end ends;
// browsers made before must be gone.
void ReleaseWebKitContext();

}  // namespace platform::gtk
