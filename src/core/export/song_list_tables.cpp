/*
 * Serializes a table of UTF-8 texts as CSV or JSON. CSV passes the captions and then every row
 * through csvRecord. JSON writes one object a row, pairing keys and values by position, with
 * jsonString quoting both.
 */
#include "core/export/song_list_tables.h"

#include <cstdio>
#include <string_view>

#include "core/export/csv_text.h"

namespace melvo {
namespace {

std::string jsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          quoted += escaped;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

}  // namespace

std::string BuildSongListCsv(const std::vector<std::string>& captions,
                             const std::vector<std::vector<std::string>>& rows) {
  const auto record = [](const std::vector<std::string>& fields) {
    return csvRecord(std::vector<std::string_view>(fields.begin(), fields.end()));
  };
  std::string csv = record(captions);
  for (const std::vector<std::string>& row : rows) csv += record(row);
  return csv;
}

std::string BuildSongListJson(const std::vector<std::string>& keys, const std::vector<std::vector<std::string>>& rows) {
  std::string json = "[";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    json += r == 0 ? "\n  {" : ",\n  {";
    // A row shorter or longer than keys is cut to the shorter of the two, so extra values or keys
    // are dropped.
    for (std::size_t k = 0; k < keys.size() && k < rows[r].size(); ++k) {
      json += (k == 0 ? "" : ", ") + jsonString(keys[k]) + ": " + jsonString(rows[r][k]);
    }
    json += "}";
  }
  // No rows gives "[]\n"; otherwise each object sits indented on its own line, and the array ends
  // with "\n]\n".
  return json + (rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace melvo
