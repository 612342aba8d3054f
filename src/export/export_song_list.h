#pragma once

namespace melvo {

class frmMain;

// Writes every row of the song list, in artist order, as an HTML table to a
// file the user names; a failure to write is shown to the user.
void ExportSongListToHtml(frmMain& frame);

}  // namespace melvo
