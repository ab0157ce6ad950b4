/*
 * Routes the posted close notice to the handler that counts it.
 */
#include "gsensor_Fixture.h"

namespace gsensortest {

BEGIN_MESSAGE_MAP(Owner, CWnd)
    ON_MESSAGE(WM_GSENSOR_CLOSED, OnGSensorClosed)
END_MESSAGE_MAP()

}  // namespace gsensortest
