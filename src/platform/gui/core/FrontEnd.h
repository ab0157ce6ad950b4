#pragma once
// What the layer asks of the front end that shows its windows. The headless
// front end (headless/) keeps everything in memory; the GTK front end shows
// each top-level window. Without a front end nothing is shown and the layer
// still works (the headless behaviour).

#include "platform/gui/core/WinTypes.h"

namespace platform {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // A top-level window appeared, changed place, size, visibility or z-order.
    virtual void TopLevelChanged(HWND /*hwnd*/) {}
    virtual void TopLevelDestroyed(HWND /*hwnd*/) {}
    // Pixels of a top-level window changed (rectangle in its image).
    virtual void ImageChanged(HWND /*hwnd*/, const RECT& /*r*/) {}
    // The cursor shape changed.
    virtual void CursorChanged(HCURSOR /*cursor*/) {}
    // A window-move drag starts (WM_NCLBUTTONDOWN with HTCAPTION). TRUE when the
    // front end moves the window itself; otherwise the layer follows the mouse.
    virtual bool BeginMoveDrag(HWND /*hwnd*/, POINT /*screen*/) { return false; }
    // The thread queue of the calling thread has work (to wake an outer loop).
    virtual void QueueWoken() {}
};

// The installed front end (none: null). Not owned.
void SetFrontEnd(FrontEnd* frontEnd);
FrontEnd* GetFrontEnd();

}  // namespace platform
