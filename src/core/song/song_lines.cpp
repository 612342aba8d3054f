/*
 * Splits text into lines at CR LF, LF or CR and keeps each line's start, length and next start.
 * Helpers built on that count header lines, pick a text's line break, trim a tag's value and erase
 * a line together with one break.
 */
#include "core/song/song_lines.h"

#include <algorithm>

namespace melvo {

std::vector<TextLine> textLines(std::string_view text) {
  std::vector<TextLine> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    // CR LF is one break, and a lone CR or LF is one. At the end of the text there is none.
    // "a\r\nb" gives {0,1,3} and {3,1,4}. A final break adds no empty line.
    const std::size_t next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : end < text.size() ? 1 : 0);
    lines.push_back({start, end - start, next});
    start = next;
  }
  return lines;
}

std::size_t headerLineCount(std::string_view text, const std::vector<TextLine>& lines) {
  std::size_t count = 0;
  while (count < lines.size() && lines[count].length > 0 && text[lines[count].start] == '#') ++count;
  return count;
}

std::string lineBreakOf(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  // Text with no break at all gets CR LF.
  if (end == std::string_view::npos) return "\r\n";
  if (text.compare(end, 2, "\r\n") == 0) return "\r\n";
  return std::string(1, text[end]);
}

std::string_view tagLineValue(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view value = line.substr(colon + 1);
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Blanks are trimmed on both sides: "#RELATIVE: yes " gives "yes"; only blanks give empty.
  return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

void eraseLine(std::string& text, const TextLine& line) {
  if (line.hasBreak() || line.start == 0) {
    text.erase(line.start, line.next - line.start);
    return;
  }
  // The break before it goes with it: CR LF, LF or CR.
  std::size_t from = line.start - 1;
  // A LF with a CR before it is erased as one CR LF, so no lone CR is left at the new end.
  if (text[from] == '\n' && from > 0 && text[from - 1] == '\r') --from;
  text.erase(from, line.next - from);
}

}  // namespace melvo
