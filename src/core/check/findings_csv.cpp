#include "core/check/findings_csv.h"

#include "core/export/csv_text.h"
#include "core/files/path_text.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

std::string withFixOutcome(std::string detail, const std::string& notFixedBecause) {
  if (notFixedBecause.empty()) return detail;
  return detail + " (not fixed: " + notFixedBecause + ")";
}

}  // namespace

std::string FindingRow::shownDetail() const {
  if (finding.problem != Problem::Duplicate || finding.others.empty())
    return withFixOutcome(finding.detail, notFixedBecause);
  const std::size_t copies = finding.others.size();
  return (copies == 1 ? std::string("1 other copy: ") : std::to_string(copies) + " other copies: ") +
         finding.others.front();
}

std::string FindingRow::wholeDetail() const {
  if (finding.problem != Problem::Duplicate || finding.others.empty())
    return withFixOutcome(finding.detail, notFixedBecause);
  std::string paths;
  for (const std::string& other : finding.others) paths += (paths.empty() ? "" : " | ") + other;
  return paths;
}

std::string findingsCsv(const std::vector<const FindingRow*>& rows) {
  std::string csv = csvRecord({"Check", "Tag", "Detail", "File", "Folder"});
  for (const FindingRow* row : rows) {
    const std::string detail = row->wholeDetail();
    const std::string file = displayText(fileNameOf(row->path));
    const std::string folder = displayText(parentFolderOf(row->path));
    csv += csvRecord({problemId(row->finding.problem), row->finding.tag, detail, file, folder});
  }
  return csv;
}

}  // namespace melvo
