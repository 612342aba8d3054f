/*
 * Checks the header tags that a song's timing and voices depend on, each read from the first
 * header line naming it in any letter case, and appends findings that give that line's number.
 * checkTimingTags runs the five checks in the order of their Problem kinds, so findings come out
 * in the enum's order. Numbers are judged by digit patterns rather than by parsing. The medley and
 * version checks parse only values short enough for stoll.
 */
#include "core/check/timing_tags_check.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/check/detail_text.h"
#include "core/song/song_header.h"

namespace melvo {
namespace {

// A header tag's line number (from 1) and its value, trimmed.
struct HeaderValue {
  std::size_t line;
  std::string_view value;
};

std::optional<HeaderValue> headerValue(std::string_view text, const SongBody& song, std::string_view tag) {
  // Only the first matching header line counts; the later lines of a repeated tag are not checked.
  for (std::size_t i = 0; i < song.headerLines; ++i) {
    const std::string_view line = lineText(text, song.lines[i]);
    if (isLineOfTag(line, tag)) return HeaderValue{i + 1, tagLineValue(line)};
  }
  return std::nullopt;
}

std::string lineDetail(std::size_t line, const std::string& what) {
  return detailText(DetailText::Line, {std::to_string(line), what});
}

bool allDigits(std::string_view text) {
  // An empty string is not digits, so a blank value is reported.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with at most one "." or "," among them; a "-" first where signed.
bool isDecimal(std::string_view text, bool isSigned) {
  // Both sides of the separator must hold digits. "120.5", "120,5" and "-3" pass, while "120.",
  // ".5", "1.2.3" and "-" fail.
  if (isSigned && text.starts_with('-')) text.remove_prefix(1);
  const std::size_t separator = text.find_first_of(".,");
  if (separator == std::string_view::npos) return allDigits(text);
  return allDigits(text.substr(0, separator)) && allDigits(text.substr(separator + 1));
}

struct NumberTag {
  std::string_view tag;
  DetailText unit;
  // Captureless lambdas convert to this plain function pointer, which lets kNumberTags be
  // constexpr.
  bool (*valid)(std::string_view);
};

// Medley beats take only unsigned whole numbers and #YEAR exactly four digits; only #GAP and
// #VIDEOGAP may be negative.
constexpr NumberTag kNumberTags[] = {
    {"#GAP", DetailText::Milliseconds, [](std::string_view v) { return isDecimal(v, true); }},
    {"#START", DetailText::Seconds, [](std::string_view v) { return isDecimal(v, false); }},
    {"#END", DetailText::Milliseconds, [](std::string_view v) { return isDecimal(v, false); }},
    {"#VIDEOGAP", DetailText::Seconds, [](std::string_view v) { return isDecimal(v, true); }},
    {"#PREVIEWSTART", DetailText::Seconds, [](std::string_view v) { return isDecimal(v, false); }},
    {"#MEDLEYSTARTBEAT", DetailText::Beats, allDigits},
    {"#MEDLEYENDBEAT", DetailText::Beats, allDigits},
    {"#YEAR", DetailText::FourDigitYear, [](std::string_view v) { return v.size() == 4 && allDigits(v); }},
};

void checkNumbers(std::string_view text, const SongBody& song, std::vector<Finding>& findings) {
  for (const NumberTag& number : kNumberTags) {
    const std::optional<HeaderValue> found = headerValue(text, song, number.tag);
    if (!found || number.valid(found->value)) continue;
    findings.emplace_back(
        Problem::NumberInvalid, std::string(number.tag),
        lineDetail(found->line, detailText(DetailText::NoNumber, {found->value, detailText(number.unit)})));
  }
}

void checkMedley(std::string_view text, const SongBody& song, std::vector<Finding>& findings) {
  const std::optional<HeaderValue> start = headerValue(text, song, "#MEDLEYSTARTBEAT");
  const std::optional<HeaderValue> end = headerValue(text, song, "#MEDLEYENDBEAT");
  // Missing values are not judged here, and non-digit values are left to checkNumbers, which
  // reports them.
  if (!start || !end || !allDigits(start->value) || !allDigits(end->value)) return;
  // At most nine digits keeps stoll well within long long; longer values are not judged here.
  if (start->value.size() > 9 || end->value.size() > 9) return;
  const long long from = std::stoll(std::string(start->value));
  const long long to = std::stoll(std::string(end->value));
  std::optional<long long> first, last;
  for (const BodyLine& line : song.body) {
    if (line.kind != BodyLineKind::Note) continue;
    // first is the earliest note's beat and last is the end of the latest-ending note. Notes at 10
    // (length 4) and 20 (length 2) give 10 and 22, so a medley from 12 to 22 passes and one from 5
    // to 22 does not.
    first = std::min(first.value_or(line.beat), line.beat);
    last = std::max(last.value_or(line.beat + line.length()), line.beat + line.length());
  }
  std::string why;
  // A backwards range is reported before the notes are looked at; a song with no notes gets a
  // detail without a note range.
  if (from >= to) {
    why = detailText(DetailText::MedleyBackwards, {std::to_string(from), std::to_string(to)});
  } else if (!first || from < *first || to > *last) {
    why = first ? detailText(DetailText::MedleyOutsideNotes,
                             {std::to_string(from), std::to_string(to), std::to_string(*first), std::to_string(*last)})
                : detailText(DetailText::MedleyOutside, {std::to_string(from), std::to_string(to)});
  }
  if (!why.empty()) findings.emplace_back(Problem::MedleyRange, "#MEDLEYSTARTBEAT", lineDetail(start->line, why));
}

void checkVersion(std::string_view text, const SongBody& song, std::vector<Finding>& findings) {
  const std::optional<HeaderValue> version = headerValue(text, song, "#VERSION");
  if (!version) return;
  const std::string_view value = version->value;
  const std::size_t dot = value.find('.');
  const std::size_t second = dot == std::string_view::npos ? dot : value.find('.', dot + 1);
  const bool wellFormed = second != std::string_view::npos && allDigits(value.substr(0, dot)) &&
                          allDigits(value.substr(dot + 1, second - dot - 1)) && allDigits(value.substr(second + 1));
  std::string why;
  if (!wellFormed) {
    why = detailText(DetailText::VersionForm, {value});
  } else if (dot > 9 || std::stoll(std::string(value.substr(0, dot))) > 1) {
    why = detailText(DetailText::VersionNewer, {value});
  }
  if (!why.empty()) findings.emplace_back(Problem::Version, "#VERSION", lineDetail(version->line, why));
}

void checkRelative(std::string_view text, const SongBody& song, std::vector<Finding>& findings) {
  if (!song.relative) return;
  // The fourth argument fills fixedValue, which is left empty when any body line is of kind Other.
  const bool readable = std::none_of(song.body.begin(), song.body.end(),
                                     [](const BodyLine& line) { return line.kind == BodyLineKind::Other; });
  findings.emplace_back(Problem::Relative, "#RELATIVE",
                        lineDetail(headerValue(text, song, "#RELATIVE")->line, detailText(DetailText::RelativeBeats)),
                        readable ? "rewrites every beat as absolute" : "");
}

bool usesVoice(const SongBody& song, int voice) {
  return std::any_of(song.body.begin(), song.body.end(),
                     [voice](const BodyLine& line) { return line.kind == BodyLineKind::Voice && line.voice == voice; });
}

void checkDuetMarkers(std::string_view text, const SongBody& song, std::vector<Finding>& findings) {
  std::string detail;
  bool renamable = false;
  // For each of voices 1 and 2, notes an old #DUETSINGERPn tag, or else a voice the body uses that
  // has no #Pn tag. The notes for both voices join one finding tagged #P1, separated by "; ".
  for (const char voice : {'1', '2'}) {
    const std::string tag = std::string("#P") + voice;
    const std::optional<HeaderValue> current = headerValue(text, song, tag);
    if (const std::optional<HeaderValue> old = headerValue(text, song, "#DUETSINGERP" + std::string(1, voice))) {
      // The detail names the line of the first note only: the old tag's line, or for a missing tag
      // the last header line (at least 1).
      if (detail.empty()) detail = lineDetail(old->line, "");
      detail +=
          (detail.ends_with(": ") ? "" : "; ") + detailText(DetailText::OldDuetName, {std::string(1, voice), tag});
      // The fix text is set when at least one old tag has no #Pn of its own.
      renamable = renamable || !current;
    } else if (usesVoice(song, voice - '0') && !current) {
      if (detail.empty()) detail = lineDetail(std::max<std::size_t>(song.headerLines, 1), "");
      detail +=
          (detail.ends_with(": ") ? "" : "; ") + detailText(DetailText::VoiceWithoutTag, {std::string(1, voice), tag});
    }
  }
  if (!detail.empty()) {
    findings.emplace_back(Problem::DuetMarkers, "#P1", detail, renamable ? "renames the old tags to #P1 and #P2" : "");
  }
}

}  // namespace

void checkTimingTags(std::string_view text, const SongBody& song, std::vector<Finding>& findings) {
  // The calls run in the Problem enum's order, which is the order a song's findings are listed in.
  checkRelative(text, song, findings);
  checkDuetMarkers(text, song, findings);
  checkNumbers(text, song, findings);
  checkMedley(text, song, findings);
  checkVersion(text, song, findings);
}

}  // namespace melvo
