#pragma once

#include <string>
#include <vector>

namespace melvo {

// The song list as a table of texts (UTF-8), a row a song: the exports that
// spreadsheets and other programs read.

// CSV (RFC 4180, UTF-8 without a byte-order mark, CR LF): the captions as
// the header, then a record a row.
std::string BuildSongListCsv(const std::vector<std::string>& captions,
                             const std::vector<std::vector<std::string>>& rows);

// JSON: an array with an object a row, the keys given to its values in
// their order.
std::string BuildSongListJson(const std::vector<std::string>& keys, const std::vector<std::vector<std::string>>& rows);

}  // namespace melvo
