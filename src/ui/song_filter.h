#pragma once

#include <QString>
#include <string>
#include <vector>

namespace melvo {

struct SongRow;

// What the song list's filter field asks for: every word of it occurs in at
// least one of a row's six shown texts, letter case and accents aside
// ("renee cafe" finds "Renée Duvallon" with "Café Lumière").
class SongFilter {
 public:
  void setText(const QString& text);
  bool isActive() const { return !m_words.empty(); }

  // A row's shown texts in the form words are looked for in; worked out once
  // per row and kept, as it costs more than a look-up.
  static std::string searchText(const SongRow& row);
  bool matches(const std::string& searchText) const;
  // The words looked for, each once, the longest first.
  const std::vector<std::string>& words() const { return m_words; }

 private:
  std::vector<std::string> m_words;  // in the search form
};

}  // namespace melvo
