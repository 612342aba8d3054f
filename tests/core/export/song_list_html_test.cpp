/*
 * Checks BuildSongListHtml, which puts artist, title, genre and edition rows into a fixed HTML
 * table. The expected strings pin every byte: the head, one CRLF-ended line per row, and a tail
 * with no final line break.
 */
#include "core/export/song_list_html.h"

#include <gtest/gtest.h>

#include <string>

namespace melvo {
namespace {

// Opens with the UTF-8 byte-order mark, and the head's lines end in CRLF.
const std::string kHead =
    "\xEF\xBB\xBF<html>\r\n"
    "<title>My Song List - Melvo Studio</title>\r\n"
    "<body><table border=1 cellspacing=0><thead><tr>\r\n"
    "<th>[ Artist ]</th><th>[ Song ]</th><th>[ Genre ]</th><th>[ Edition ]</th></tr></thead><tbody>";
const std::string kTail = "</tbody></table></body></html>";

// Each cell's value sits between two &nbsp;, even when the value is empty.
std::string rowLine(const std::string& a, const std::string& t, const std::string& g, const std::string& e) {
  return "<tr><td>&nbsp;" + a + "&nbsp;</td><td>&nbsp;" + t + "&nbsp;</td><td>&nbsp;" + g + "&nbsp;</td><td>&nbsp;" +
         e + "&nbsp;</td></tr>\r\n";
}

TEST(SongListHtml, EmptyListIsTheFrameAloneWithoutAFinalLineBreak) { EXPECT_EQ(BuildSongListHtml({}), kHead + kTail); }

TEST(SongListHtml, EachRowIsOneLineInListOrder) {
  EXPECT_EQ(BuildSongListHtml({{"A", "T", "G", "E"}}),
            "\xEF\xBB\xBF<html>\r\n<title>My Song List - Melvo Studio</title>\r\n"
            "<body><table border=1 cellspacing=0><thead><tr>\r\n"
            "<th>[ Artist ]</th><th>[ Song ]</th><th>[ Genre ]</th><th>[ Edition ]</th></tr></thead><tbody>"
            "<tr><td>&nbsp;A&nbsp;</td><td>&nbsp;T&nbsp;</td><td>&nbsp;G&nbsp;</td><td>&nbsp;E&nbsp;</td></tr>\r\n"
            "</tbody></table></body></html>");
  // Rows keep list order, so Zed comes before Aster and is not sorted.
  EXPECT_EQ(BuildSongListHtml({{"Zed", "One", "", ""}, {"Aster", "Two", "Pop", "Party Pack"}}),
            kHead + rowLine("Zed", "One", "", "") + rowLine("Aster", "Two", "Pop", "Party Pack") + kTail);
}

TEST(SongListHtml, ValuesFromUtf8AndWindows1252FilesComeOutAsUtf8) {
  // Values that are valid UTF-8 pass through unchanged. The others are read as Windows-1252 and
  // converted.
  const std::string document = BuildSongListHtml({{"Kj\xC3\xB6lstad", "Caf\xE9", "\x80uro", "Cr\xC3\xA8me"}});
  EXPECT_EQ(document, kHead + rowLine("Kj\u00F6lstad", "Caf\u00E9", "\u20ACuro", "Cr\u00E8me") + kTail);
}

TEST(SongListHtml, MarkupCharactersInValuesAreEscaped) {
  // Quotes, ampersands and angle brackets are escaped, so "&nbsp;" in a value shows as text.
  const std::string document = BuildSongListHtml({{"Tom & Jerry", "<script>alert(1)</script>", "\"Rock\"", "&nbsp;"}});
  EXPECT_EQ(document,
            kHead +
                rowLine("Tom &amp; Jerry", "&lt;script&gt;alert(1)&lt;/script&gt;", "&quot;Rock&quot;", "&amp;nbsp;") +
                kTail);
}

}  // namespace
}  // namespace melvo
