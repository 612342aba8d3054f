/*
 * Turns finding rows into CSV text. The header record comes first, then one record per row with
 * the problem id, the tag, the shown detail, and the file name and parent folder taken from the
 * row's path.
 */
#include "library/findings_csv.h"

#include "common/path_text.h"
#include "common/text_codec.h"
#include "export/csv_text.h"

namespace melvo {

// When a fix left the finding, its reason is appended to the detail, and both the table and the
// export use this text.
std::string FindingRow::shownDetail() const {
  if (notFixedBecause.empty()) return finding.detail;
  return finding.detail + " (not fixed: " + notFixedBecause + ")";
}

std::string findingsCsv(const std::vector<const FindingRow*>& rows) {
  std::string csv = csvRecord({"Check", "Tag", "Detail", "File", "Folder"});
  for (const FindingRow* row : rows) {
    const std::string detail = row->shownDetail();
    const std::string file = displayText(fileNameOf(row->path));
    const std::string folder = displayText(parentFolderOf(row->path));
    csv += csvRecord({problemId(row->finding.problem), row->finding.tag, detail, file, folder});
  }
  return csv;
}

}  // namespace melvo
