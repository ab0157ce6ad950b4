#pragma once
// The jobs the card job worker runs, by the codes the controller hands it.

enum JobCode : int {
    AVI_EVENT_PLAY = 2,
    AVI_EVENT_RECORD_BY_TIME = 3,
    AVI_EVENT_RECORD_BY_GROUP = 4,
    AVI_EVENT_REPAIR = 5,
    AVI_EVENT_DELETE_BY_GROUP = 6,
    AVI_EVENT_UNLOCK_BY_GROUP = 7,
    AVI_EVENT_REPAIR_BY_GROUP = 8,
    AVI_EVENT_KML_BY_GROUP = 9,
    AVI_EVENT_KML_BY_GPSLOG = 10,
};

// "AVI_EVENT_DELETE_BY_GROUP" and so on; "" for a code without a name.
const char* JobCodeName(int code);
// A failure of these jobs is reported with WM_JOB_ERROR.
bool JobReportsFailure(int code);
