#pragma once
// The controller's job worker factory for the real card jobs: a
// CSourceBoxCtx that reports through the controller.

#include <memory>

#include "media/engine/CSourceCtx.h"

class XHCtrl;

std::unique_ptr<CSourceCtx> MakeCardJobWorker(XHCtrl& owner);
