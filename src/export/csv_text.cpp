/*
 * Joins fields into one comma-separated record ending in CR LF, quoting a field only when it holds
 * a comma, quote or line break.
 */
#include "export/csv_text.h"

namespace melvo {

std::string csvRecord(const std::vector<std::string_view>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    const std::string_view field = fields[i];
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
      record += field;
      continue;
    }
    record += '"';
    // A quote inside is doubled: a"b becomes "a""b".
    for (const char c : field) record += c == '"' ? std::string("\"\"") : std::string(1, c);
    record += '"';
  }
  return record + "\r\n";
}

}  // namespace melvo
