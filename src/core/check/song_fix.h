#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/check/song_check.h"

namespace melvo {

// A song to fix: the fixable findings chosen of it, and, where its
// encoding was guessed, the encoding the user chose after seeing it.
struct SongToFix {
  std::size_t song = 0;  // its place in the checked list
  std::string path;
  FileStamp stamp;  // as the check read it
  std::vector<Finding> findings;
  std::optional<TextEncoding> chosen;
  bool upgrade = false;  // to format 1.0.0 (see upgradeSong), not a fix
  // The guessed encoding it is to be converted from; nothing when no
  // conversion from a guess was chosen.
  std::optional<TextEncoding> guessedEncoding() const;
};

// What became of a song that was to be fixed.
struct SongFix {
  bool fixed = false;
  std::string reason;  // why it was not
};

// Mends the fixable findings of a checked song, and only what they name: a
// media tag's value takes the real file name's letter case; a song not
// stored as UTF-8 (another encoding, a byte-order mark, #ENCODING lines,
// text encoded twice) is stored as UTF-8 without a byte-order mark, every
// #ENCODING line removed and doubled text undone; the body is mended as
// mendBody() says, and only where it then plays as before. Every other byte
// stays as it was. A song whose encoding was guessed is converted only from the
// encoding the user chose after seeing it (chosen); without one it is left.
// The new bytes must read back as the text meant, and fit the limits the
// program reads songs within. The song is saved as the viewer saves (a
// timestamped backup first, then an atomic replacement keeping its
// metadata). Nothing is written for a song whose stamp differs from the one
// the check read, nor for one whose text holds bytes its encoding cannot
// decode when it would be stored anew.
SongFix fixSong(const std::string& path, const FileStamp& stamp, const std::vector<Finding>& findings,
                const std::tm& localTime, std::optional<TextEncoding> chosen = std::nullopt);

// A song's new text (UTF-8) and the encoding to store it in.
struct SongRewrite {
  std::string text;
  TextEncoding encoding;
};

// Rewrites a song as fixSong() does, with the text change gives for the
// bytes read; change throws a RuntimeError to say why it cannot.
SongFix rewriteSong(const std::string& path, const FileStamp& stamp, const std::tm& localTime,
                    const std::function<SongRewrite(const std::string& bytes)>& change);

}  // namespace melvo
