/*
 * Turns finding rows into the texts the table shows and the exports write, and writes rows as CSV
 * or JSON with the same five fields. Findings other than duplicates show their detail, wrapped in
 * the NotFixed template when a fix failed. A duplicate with other copies shows those copies
 * instead of its detail: only the first and a count for the table, every one for the export.
 */
#include "core/check/findings_csv.h"

#include "core/check/detail_text.h"
#include "core/export/csv_text.h"
#include "core/export/song_list_tables.h"
#include "core/files/path_text.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

std::string withFixOutcome(std::string detail, const std::string& notFixedBecause) {
  // An empty reason means no fix failed, and the detail is returned unchanged.
  if (notFixedBecause.empty()) return detail;
  return detailText(DetailText::NotFixed, {detail, notFixedBecause});
}

}  // namespace

std::string FindingRow::shownDetail() const {
  // A duplicate's copy list takes the place of its detail, so a failed-fix reason is not shown for
  // it.
  if (finding.problem != Problem::Duplicate || finding.others.empty())
    return withFixOutcome(finding.detail, notFixedBecause);
  const std::size_t copies = finding.others.size();
  return copies == 1 ? detailText(DetailText::OneOtherCopy, {finding.others.front()})
                     : detailText(DetailText::OtherCopies, {std::to_string(copies), finding.others.front()});
}

std::string FindingRow::wholeDetail() const {
  if (finding.problem != Problem::Duplicate || finding.others.empty())
    return withFixOutcome(finding.detail, notFixedBecause);
  std::string paths;
  // Paths are joined with " | ": a and b give "a | b".
  for (const std::string& other : finding.others) paths += (paths.empty() ? "" : " | ") + other;
  return paths;
}

namespace {

std::vector<std::string> fieldsOf(const FindingRow& row) {
  // File and folder go through displayText, since the row's path holds bytes.
  return {std::string(problemId(row.finding.problem)), row.finding.tag, row.wholeDetail(),
          displayText(fileNameOf(row.path)), displayText(parentFolderOf(row.path))};
}

}  // namespace

std::string findingsJson(const std::vector<const FindingRow*>& rows) {
  std::vector<std::vector<std::string>> records;
  for (const FindingRow* row : rows) records.push_back(fieldsOf(*row));
  return BuildSongListJson({"check", "tag", "detail", "file", "folder"}, records);
}

std::string findingsCsv(const std::vector<const FindingRow*>& rows) {
  std::string csv = csvRecord({"Check", "Tag", "Detail", "File", "Folder"});
  for (const FindingRow* row : rows) {
    const std::vector<std::string> fields = fieldsOf(*row);
    csv += csvRecord({fields.begin(), fields.end()});
  }
  return csv;
}

}  // namespace melvo
