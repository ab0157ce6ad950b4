/*
 * Gives a job code its name and its failure rule; both functions accept any int, and an unknown
 * code yields "" and false.
 */
#include "media/jobs/JobCodes.h"

const char* JobCodeName(int code) {
    switch (code) {
    case AVI_EVENT_PLAY: return "AVI_EVENT_PLAY";
    case AVI_EVENT_RECORD_BY_TIME: return "AVI_EVENT_RECORD_BY_TIME";
    case AVI_EVENT_RECORD_BY_GROUP: return "AVI_EVENT_RECORD_BY_GROUP";
    case AVI_EVENT_REPAIR: return "AVI_EVENT_REPAIR";
    case AVI_EVENT_DELETE_BY_GROUP: return "AVI_EVENT_DELETE_BY_GROUP";
    case AVI_EVENT_UNLOCK_BY_GROUP: return "AVI_EVENT_UNLOCK_BY_GROUP";
    case AVI_EVENT_REPAIR_BY_GROUP: return "AVI_EVENT_REPAIR_BY_GROUP";
    case AVI_EVENT_KML_BY_GROUP: return "AVI_EVENT_KML_BY_GROUP";
    case AVI_EVENT_KML_BY_GPSLOG: return "AVI_EVENT_KML_BY_GPSLOG";
    default: return "";
    }
}

// True for 4 and 6 to 10, so codes 2, 3 and 5 give false.
bool JobReportsFailure(int code) { return code == 4 || (code >= 6 && code <= 10); }
