// Dialog templates in their compiled form, plain and extended.
#include "platform/gui/dialogs/DialogTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::DialogTemplateInfo info;
    platform::ParseDialogTemplate(data, size, &info);
    return 0;
}
