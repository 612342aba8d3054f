/*
 * Holds the English templates every detail is built from, one per DetailText and all marked
 * translatable under one context, and checks at compile time that the table matches the enum.
 * detailText looks a template up by the enum's value, so an entry out of place would give another
 * detail's text; everyDetailTextWritten rejects that. The table's size is taken from NotUpgraded,
 * so a new enumerator must go before it or the size expression must follow.
 */
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/base/translatable.h"

namespace melvo {

// The check's details and the reasons a fix or an upgrade gives are English
// text made of these templates, in which %1 to %9 stand for values; a value
// may itself be such a text. The exports, the song index and the command
// line keep the English; the windows read a detail back against the
// templates to show it in the user's language. No template holds "; ",
// which joins the parts of a detail.
enum class DetailText {
  // Takes the line number and the fault's text, as Faults and checkEnd use it for a fault told
  // once.
  Line,
  LineAndMore,
  // The texts up to BreakSecondNumber take no values; they are the fault texts Faults counts,
  // keyed by their exact wording.
  UnknownLine,
  BeatBeforeAbove,
  NoteWithoutLength,
  NoteOverlaps,
  BreakAfterBreak,
  BreakBeforeFirstNote,
  BreakAfterLastNote,
  BreakInsideNote,
  BreakSecondNumber,
  // Takes a voice's lowest and highest pitch.
  PitchesOff,
  // Takes the voice number, then the lowest and highest pitch.
  VoicePitchesOff,
  NoEnd,
  TextAfterEnd,
  // Takes the text read and what it was meant to be a number of.
  NoNumber,
  // Milliseconds, Seconds and Beats take no values.
  Milliseconds,
  Seconds,
  Beats,
  FourDigitYear,
  // Takes the beat it starts at and the beat it ends at.
  MedleyBackwards,
  MedleyOutside,
  // Takes the outside range, then the range of the notes: four values.
  MedleyOutsideNotes,
  VersionForm,
  VersionNewer,
  RelativeBeats,
  // Takes the voice digit that follows #DUETSINGERP, then the new tag.
  OldDuetName,
  VoiceWithoutTag,
  MediaOtherEncoding,
  ByBom,
  ByTag,
  Detected,
  ByteOrderMark,
  // Takes the detail and why its fix failed, as withFixOutcome fills it.
  NotFixed,
  // Takes the first other copy's path; OtherCopies takes the count first, then that path.
  OneOtherCopy,
  OtherCopies,
  GuessedEncoding,
  GuessedNotConfirmed,
  Undecodable,
  UndecodableForUtf8,
  // Takes the bytes needed, then the limit.
  TooLarge,
  LineTooLong,
  ReadsBackOther,
  ChangedOnDisk,
  NothingToChange,
  // The detail mendBody throws when a mend would change what plays.
  PlaysOtherwise,
  UpgradePlaysOtherwise,
  NewerFormat,
  RelativeUnknownBeats,
  // Its value is the reason, which may itself be another filled template.
  NotUpgraded,  // the last: see kDetailTexts
};

struct DetailTemplate {
  // Must equal the entry's index in kDetailTexts, which everyDetailTextWritten checks.
  DetailText which;
  // Must be a constant, since the table and its checks are evaluated at compile time.
  const char* text;
};

// The same context each entry writes out in its MELVO_TRANSLATABLE call.
inline constexpr const char* kDetailTextContext = "melvo::Detail";

// Sized by the last enumerator plus one, so with the 50 enumerators above it holds 50 entries.
inline constexpr std::array<DetailTemplate, static_cast<std::size_t>(DetailText::NotUpgraded) + 1> kDetailTexts = {{
    {DetailText::Line, MELVO_TRANSLATABLE("melvo::Detail", "line %1: %2")},
    {DetailText::LineAndMore, MELVO_TRANSLATABLE("melvo::Detail", "line %1 and %2 more: %3")},
    {DetailText::UnknownLine, MELVO_TRANSLATABLE("melvo::Detail", "a line the format does not know")},
    {DetailText::BeatBeforeAbove, MELVO_TRANSLATABLE("melvo::Detail", "a beat before the one above")},
    {DetailText::NoteWithoutLength, MELVO_TRANSLATABLE("melvo::Detail", "a note without length")},
    {DetailText::NoteOverlaps, MELVO_TRANSLATABLE("melvo::Detail", "a note that starts before the one above ends")},
    {DetailText::BreakAfterBreak, MELVO_TRANSLATABLE("melvo::Detail", "a break right after another")},
    {DetailText::BreakBeforeFirstNote, MELVO_TRANSLATABLE("melvo::Detail", "a break before the first note")},
    {DetailText::BreakAfterLastNote, MELVO_TRANSLATABLE("melvo::Detail", "a break after the last note")},
    {DetailText::BreakInsideNote, MELVO_TRANSLATABLE("melvo::Detail", "a break inside a note")},
    {DetailText::BreakSecondNumber, MELVO_TRANSLATABLE("melvo::Detail", "a break with a second number")},
    {DetailText::PitchesOff,
     MELVO_TRANSLATABLE("melvo::Detail", "the pitches lie from %1 to %2, two octaves off middle C (0)")},
    {DetailText::VoicePitchesOff,
     MELVO_TRANSLATABLE("melvo::Detail", "P%1's pitches lie from %2 to %3, two octaves off middle C (0)")},
    {DetailText::NoEnd, MELVO_TRANSLATABLE("melvo::Detail", "no E after the last note")},
    {DetailText::TextAfterEnd, MELVO_TRANSLATABLE("melvo::Detail", "text after E")},
    {DetailText::NoNumber, MELVO_TRANSLATABLE("melvo::Detail", "\"%1\" is no number of %2")},
    {DetailText::Milliseconds, MELVO_TRANSLATABLE("melvo::Detail", "milliseconds")},
    {DetailText::Seconds, MELVO_TRANSLATABLE("melvo::Detail", "seconds")},
    {DetailText::Beats, MELVO_TRANSLATABLE("melvo::Detail", "beats")},
    {DetailText::FourDigitYear, MELVO_TRANSLATABLE("melvo::Detail", "a year of four digits")},
    {DetailText::MedleyBackwards,
     MELVO_TRANSLATABLE("melvo::Detail", "it starts at beat %1, not before its end at %2")},
    {DetailText::MedleyOutside, MELVO_TRANSLATABLE("melvo::Detail", "beats %1 to %2 lie outside the notes")},
    {DetailText::MedleyOutsideNotes,
     MELVO_TRANSLATABLE("melvo::Detail", "beats %1 to %2 lie outside the notes, beats %3 to %4")},
    {DetailText::VersionForm, MELVO_TRANSLATABLE("melvo::Detail", "\"%1\" is not major.minor.patch")},
    {DetailText::VersionNewer, MELVO_TRANSLATABLE("melvo::Detail", "%1 is newer than the format 1 this program knows")},
    {DetailText::RelativeBeats, MELVO_TRANSLATABLE("melvo::Detail", "beats counted from each line break")},
    {DetailText::OldDuetName, MELVO_TRANSLATABLE("melvo::Detail", "#DUETSINGERP%1 is the old name of %2")},
    {DetailText::VoiceWithoutTag, MELVO_TRANSLATABLE("melvo::Detail", "P%1 is used without %2")},
    {DetailText::MediaOtherEncoding,
     MELVO_TRANSLATABLE("melvo::Detail",
                        "%1 (a file of this name lies there, its name stored in another encoding than UTF-8: rename "
                        "the file)")},
    {DetailText::ByBom, MELVO_TRANSLATABLE("melvo::Detail", "%1, declared by its byte-order mark")},
    {DetailText::ByTag, MELVO_TRANSLATABLE("melvo::Detail", "%1, declared by its #ENCODING tag")},
    {DetailText::Detected, MELVO_TRANSLATABLE("melvo::Detail", "%1, detected from its bytes (a guess)")},
    {DetailText::ByteOrderMark, MELVO_TRANSLATABLE("melvo::Detail", "byte-order mark")},
    {DetailText::NotFixed, MELVO_TRANSLATABLE("melvo::Detail", "%1 (not fixed: %2)")},
    {DetailText::OneOtherCopy, MELVO_TRANSLATABLE("melvo::Detail", "1 other copy: %1")},
    {DetailText::OtherCopies, MELVO_TRANSLATABLE("melvo::Detail", "%1 other copies: %2")},
    {DetailText::GuessedEncoding,
     MELVO_TRANSLATABLE("melvo::Detail",
                        "its encoding, %1, was guessed: it is converted only after you have seen it and chosen one")},
    {DetailText::GuessedNotConfirmed,
     MELVO_TRANSLATABLE("melvo::Detail",
                        "its encoding, %1, was guessed: confirm it in the preview of Fix Selected first")},
    {DetailText::Undecodable, MELVO_TRANSLATABLE("melvo::Detail", "it holds bytes that %1 cannot decode")},
    {DetailText::UndecodableForUtf8,
     MELVO_TRANSLATABLE("melvo::Detail",
                        "it holds bytes that %1 cannot decode, so it cannot be stored as valid UTF-8")},
    {DetailText::TooLarge,
     MELVO_TRANSLATABLE("melvo::Detail", "it would take %1 bytes, more than the %2 the program reads of a song")},
    {DetailText::LineTooLong,
     MELVO_TRANSLATABLE("melvo::Detail", "a line of it would take %1 bytes, more than the %2 the viewer opens")},
    {DetailText::ReadsBackOther,
     MELVO_TRANSLATABLE("melvo::Detail", "stored so, it would read back as other text than was meant")},
    {DetailText::ChangedOnDisk,
     MELVO_TRANSLATABLE("melvo::Detail", "it changed on disk since it was checked: check it again")},
    {DetailText::NothingToChange, MELVO_TRANSLATABLE("melvo::Detail", "nothing in it needed to change")},
    {DetailText::PlaysOtherwise, MELVO_TRANSLATABLE("melvo::Detail", "mended so, it would not play as before")},
    {DetailText::UpgradePlaysOtherwise, MELVO_TRANSLATABLE("melvo::Detail", "upgraded, it would not play as before")},
    {DetailText::NewerFormat, MELVO_TRANSLATABLE("melvo::Detail", "it names format %1, newer than 1.0.0")},
    {DetailText::RelativeUnknownBeats,
     MELVO_TRANSLATABLE("melvo::Detail", "it uses relative timing and has lines whose beats cannot be known")},
    {DetailText::NotUpgraded, MELVO_TRANSLATABLE("melvo::Detail", "not upgraded, as %1")},
}};

// Whether a template holds text besides its values, so that a value read
// back from a detail is always shorter than the detail.
constexpr bool hasLiteralText(std::string_view text) {
  // Steps two characters at a time while each pair is % and a digit 1 to 9; any other pair, or a
  // lone % at the end, is literal text. "%1%2" gives false, "%1: %2" gives true.
  for (std::size_t at = 0; at < text.size(); at += 2) {
    if (text[at] != '%' || at + 1 == text.size() || text[at + 1] < '1' || text[at + 1] > '9') return true;
  }
  // Reached only when every character belongs to a %n pair, the empty template included.
  return false;
}

// Every template has its entry, in the enum's order, with literal text and
// without "; ".
constexpr bool everyDetailTextWritten() {
  for (std::size_t i = 0; i < kDetailTexts.size(); ++i) {
    const std::string_view text = kDetailTexts[i].text;
    // The index check guards lookup by enum value, and the "; " check keeps a detail's parts
    // separable where they are joined.
    if (static_cast<std::size_t>(kDetailTexts[i].which) != i || !hasLiteralText(text) ||
        text.find("; ") != std::string_view::npos) {
      return false;
    }
  }
  return true;
}
// A bad entry stops the build instead of mislabelling details at run time.
static_assert(everyDetailTextWritten(), "every DetailText has its entry in kDetailTexts");

// The template with its values put in place of %1 to %9, in one pass (so a
// value that holds "%2" stays as it is).
std::string detailText(DetailText which, std::initializer_list<std::string_view> values = {});

}  // namespace melvo
