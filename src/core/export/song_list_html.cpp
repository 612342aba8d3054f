#include "core/export/song_list_html.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/text/string_builder.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

// The document opens with these pieces; the header cells, the end of the
// header and the start of the body share the fourth line with the first row.
constexpr std::array<std::string_view, 6> kOpeningPieces = {
    "<html>\r\n",
    "<title>My Song List - Melvo Studio</title>\r\n",
    "<body><table border=1 cellspacing=0><thead><tr>\r\n",
    "<th>[ Artist ]</th><th>[ Song ]</th><th>[ Genre ]</th><th>[ Edition ]</th>",
    "</tr></thead>",
    "<tbody>",
};
constexpr std::string_view kClosingPiece = "</tbody></table></body></html>";
constexpr std::size_t kRowEstimate = 160;  // bytes of a typical row

// A tag value from a downloaded song file must not become markup in the page.
std::string htmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void appendCell(std::string& row, std::string_view storedValue, const std::optional<TextEncoding>& encoding) {
  row += "<td>&nbsp;";
  row += htmlEscaped(encoding ? displayText(storedValue, *encoding) : displayText(storedValue));
  row += "&nbsp;</td>";
}

std::string rowText(const SongListHtmlRow& row) {
  std::string text = "<tr>";
  for (const std::string* value : {&row.artist, &row.title, &row.genre, &row.edition}) {
    appendCell(text, *value, row.encoding);
  }
  text += "</tr>\r\n";
  return text;
}

}  // namespace

std::string BuildSongListHtml(const std::vector<SongListHtmlRow>& rows) {
  cStringBuilder document;
  // The builder grows by whole chunks and copies its buffer each time; a
  // chunk of about the whole document keeps a large export linear.
  document.ChunkSize(static_cast<std::int32_t>(std::clamp<std::size_t>(rows.size() * kRowEstimate, 8192, 1 << 26)));
  // The document declares no character set; the byte-order mark is what
  // tells every browser that it is UTF-8.
  document.Append(kUtf8Bom);
  for (const std::string_view piece : kOpeningPieces) document.Append(piece);
  for (const SongListHtmlRow& row : rows) document.Append(rowText(row));
  document.Append(kClosingPiece);
  return document.ToString();
}

}  // namespace melvo
