#pragma once

#include <string>
#include <vector>

namespace melvo {

class frmMain;

// Opens what the program was started with (by a file manager, or the
// desktop entry's %F): a folder is listed as the song folder, as Browse
// would list it; a file is opened in the viewer. Anything else is passed by.
void openGivenPaths(frmMain& frame, const std::vector<std::string>& paths);

}  // namespace melvo
