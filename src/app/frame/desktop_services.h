#pragma once

#include "app/window_system/platform_services.h"

namespace melvo {

// The platform's own dialogs and shell: the folder picker, the Save As
// dialog and the desktop's handler for a document.
PlatformServices desktopServices();

}  // namespace melvo
