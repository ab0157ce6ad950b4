#pragma once
// The base of the card job worker as the controller drives it: one group
// job at a time on a thread of its own, reporting through the controller's
// notifications. The worker itself (CSourceBoxCtx) plugs in through
// XHCtrl's job worker factory.

#include <string>

#include "card/CMyThread.h"
#include "media/engine/GroupJobEntry.h"

class XHCtrl;

class CSourceCtx : public CMyThread {
public:
    explicit CSourceCtx(XHCtrl* owner) : m_owner(owner) {}

    // The volume ("\\.\X:") to dismount before a job writes to the card.
    virtual void SetDevicePath(const std::string& volumePath) = 0;
    // The job to run next; the entries stay the caller's.
    virtual void SetGroupJob(GroupJobEntry* entries, int count, int jobCode) = 0;
    // Stops the thread (at most 10000 ms) and closes the card handle.
    virtual void Close() = 0;

protected:
    XHCtrl* m_owner;
};
