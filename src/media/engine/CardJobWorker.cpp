/*
 * Builds the card job worker for a controller, giving null when its allocation fails.
 */
#include "media/engine/CardJobWorker.h"

#include <new>

#include "media/engine/XHCtrl.h"
#include "media/jobs/CSourceBoxCtx.h"

std::unique_ptr<CSourceCtx> MakeCardJobWorker(XHCtrl& owner) {
    return std::unique_ptr<CSourceCtx>(new (std::nothrow) CSourceBoxCtx(&owner, owner));
}
