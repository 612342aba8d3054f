#include "ui/song_filter.h"

#include <algorithm>

#include "common/text_folding.h"
#include "ui/song_list_model.h"

namespace melvo {
namespace {

// Without accents and without letter case, as UTF-8: a word of it is found
// with a plain byte search.
std::string searchForm(const QString& text) { return foldedForSearch(text.toStdString()); }

}  // namespace

// Each word is looked for once, the longest first: a row without it is
// passed over after one search, whatever was pasted into the field.
void SongFilter::setText(const QString& text) {
  m_words.clear();
  for (const QString& word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    m_words.push_back(searchForm(word));
  }
  std::sort(m_words.begin(), m_words.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size() || (a.size() == b.size() && a < b); });
  m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
}

std::string SongFilter::searchText(const SongRow& row) {
  // A line break between the columns, which no word holds, keeps a word
  // from matching across two of them.
  QString text;
  for (int column = 0; column < SongRow::kColumns; ++column) text += row.text(column) + QLatin1Char('\n');
  return searchForm(text);
}

bool SongFilter::matches(const std::string& searchText) const {
  for (const std::string& word : m_words) {
    if (searchText.find(word) == std::string::npos) return false;
  }
  return true;
}

}  // namespace melvo
