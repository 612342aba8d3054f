#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace melvo {

// A line of a song's text: where it starts, its length without its line
// break, and where the next line starts (its end where it has no break).
struct TextLine {
  std::size_t start = 0;
  std::size_t length = 0;
  std::size_t next = 0;

  std::size_t end() const { return start + length; }
  bool hasBreak() const { return next > end(); }
};

// Every line, ended by CR LF, LF or CR; a last line without a break counts
// when it holds anything.
std::vector<TextLine> textLines(std::string_view text);

inline std::string_view lineText(std::string_view text, const TextLine& line) {
  return text.substr(line.start, line.length);
}

// How many lines from the top begin with "#": the header.
std::size_t headerLineCount(std::string_view text, const std::vector<TextLine>& lines);

// The line break the song uses: its first one, else CR LF.
std::string lineBreakOf(std::string_view text);

// The value of a header line (the text after its first ":"), blanks around
// it aside.
std::string_view tagLineValue(std::string_view line);

// Removes a line with its break; a last line without one takes the break
// before it instead.
void eraseLine(std::string& text, const TextLine& line);

}  // namespace melvo
