#pragma once
// Clipboard text. Without a front end that has a clipboard of its own (GTK),
// the text is kept in the process, which is what headless tests see.

#include <string>

namespace platform {

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual bool SetText(const std::string& utf8) = 0;
    virtual bool GetText(std::string* utf8) = 0;
};

// Not owned; null goes back to the in-process clipboard.
void SetClipboardBackend(ClipboardBackend* backend);
bool SetClipboardText(const std::string& utf8);
// False when the clipboard holds no text.
bool GetClipboardText(std::string* utf8);

}  // namespace platform
