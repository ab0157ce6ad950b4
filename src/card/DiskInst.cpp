/*
 * Defines a global QDiskSystem and a pointer that starts at it.
 */
#include "card/QDiskSystem.h"

QDiskSystem disk_inst;
QDiskSystem* g_pDiskInst = &disk_inst;
