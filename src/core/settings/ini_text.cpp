#include "core/settings/ini_text.h"

#include <algorithm>

#include "core/base/ascii.h"

namespace melvo {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The next line from pos on; pos moves past its CR LF, LF or CR.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  const std::size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) {
    pos = text.size();
    return text.substr(start);
  }
  pos = end + 1;
  if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  return text.substr(start, end - start);
}

// The text with every line ending in CR LF, the last one too: a file
// written by hand or on another system may end its lines in LF or CR.
std::string withCrLf(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t pos = 0; pos < text.size();) {
    result.append(nextLine(text, pos));
    result.append(kCrLf);
  }
  return result;
}

std::string entryLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  return line;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string result;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    result.append(text, pos, hit - pos).append(to);
  }
  result.append(text, pos);
  text = std::move(result);
}

bool isLineEndOrControl(char c) { return static_cast<unsigned char>(c) <= 13; }

// No blank lines at the start, never two in a row, and no line ends or
// control characters at either end. The first character is the framing CR.
void normalise(std::string& text) {
  text.erase(0, 1);
  constexpr std::string_view threeLineEnds = "\r\n\r\n\r\n";
  while (text.find(threeLineEnds) != std::string::npos) replaceAll(text, threeLineEnds, "\r\n\r\n");
  while (!text.empty() && isLineEndOrControl(text.back())) text.pop_back();
  std::size_t leading = 0;
  while (leading < text.size() && isLineEndOrControl(text[leading])) ++leading;
  text.erase(0, leading);
}

}  // namespace

bool isStorableIniText(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

std::string findIniValue(std::string_view text, std::string_view section, std::string_view key) {
  const std::string header = "[" + asciiLower(section) + "]";
  const std::string entryStart = asciiLower(key) + "=";
  bool inSection = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::string_view line = nextLine(text, pos);
    const std::string lower = asciiLower(line);
    const bool hasBracket = lower.find('[') != std::string::npos;
    if (hasBracket) inSection = false;
    if (lower == header) inSection = true;
    if (!hasBracket && inSection && lower.starts_with(entryStart)) return std::string(line.substr(entryStart.size()));
  }
  return {};
}

// The text is framed as CR LF + text + "[]", its lines ending in CR LF as
// the program writes them: the leading line end lets a
// header on the first line match the header pattern, and the trailing "["
// guarantees that one follows the last section.
std::string setIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
  const std::string headerPattern = "\r\n[" + asciiLower(section) + "]\r";
  const std::string keyPattern = "\n" + asciiLower(key) + "=";
  std::string framed = std::string(kCrLf) + withCrLf(text) + "[]";
  const std::string lower = asciiLower(framed);
  framed.resize(framed.size() - 2);

  const std::size_t header = lower.find(headerPattern);
  if (header == std::string::npos) {
    framed += "\r\n\r\n[" + std::string(section) + "]\r\n" + entryLine(key, value);
  } else {
    const std::size_t afterHeader = header + headerPattern.size();
    const std::size_t nextSection = lower.find('[', afterHeader);
    const std::size_t entry = lower.find(keyPattern, header);
    if (entry == std::string::npos || entry > nextSection) {
      // Below the header line: past its CR and the character after it.
      framed.insert(std::min(afterHeader + 1, framed.size()), entryLine(key, value) + std::string(kCrLf));
    } else {
      // An entry that is the last line without a line end runs to the end.
      const std::size_t entryEnd = std::min(framed.find('\r', entry), framed.size());
      framed.replace(entry + 1, entryEnd - entry - 1, entryLine(key, value));
    }
  }
  normalise(framed);
  return framed + std::string(kCrLf);
}

}  // namespace melvo
