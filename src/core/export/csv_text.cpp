#include "core/export/csv_text.h"

namespace melvo {
namespace {

// A spreadsheet takes a cell that begins so for a formula and runs it.
bool startsLikeAFormula(std::string_view field) {
  return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

}  // namespace

std::string csvRecord(const std::vector<std::string_view>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    std::string field = startsLikeAFormula(fields[i]) ? "'" : "";
    // A NUL ends the text for many readers: it is shown as U+FFFD.
    for (const char c : fields[i]) field += c == '\0' ? std::string_view("\xEF\xBF\xBD") : std::string_view(&c, 1);
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      record += field;
      continue;
    }
    record += '"';
    for (const char c : field) record += c == '"' ? std::string("\"\"") : std::string(1, c);
    record += '"';
  }
  return record + "\r\n";
}

}  // namespace melvo
