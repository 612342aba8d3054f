/*
 * Runs the command-line check: CheckFolder reads the songs and skipped items are reported on err.
 * Then either all findings are written as JSON or CSV, or ChangeReport applies the fixes asked for
 * and then the upgrade, with one line per song. The text goes to out or to the output file. The
 * exit status comes from how many findings, plus songs not upgraded, remain. Fixes must run before
 * the upgrade, because the upgrade reads the new stamp of every song that applyFixes recorded as
 * changed.
 */
#include "app/command_line/check_command.h"

#include <algorithm>
#include <ctime>
#include <exception>

#include "core/base/runtime_error.h"
#include "core/check/folder_check.h"
#include "core/check/format_upgrade.h"
#include "core/files/file_system.h"
#include "core/library/song_index.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

// localtime_r fills a caller-owned tm. One time is taken per run and passed to every fix and
// upgrade.
std::tm localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string text;
  // The separator goes only between parts: {"a","b"} with ", " gives "a, b", and an empty list
  // gives "".
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

// What the changes did, a line a song; returns how many findings (and songs
// not upgraded) are left.
class ChangeReport {
 public:
  ChangeReport(const FolderCheck& check, std::string& text) : m_check(check), m_text(text) {}

  // Starts from all findings and subtracts only those of songs that were fixed. Findings that are
  // unfixable, not asked for, or belong to a failed song stay counted. With 5 rows and one song
  // fixing 2, the result is 3.
  std::size_t applyFixes(const std::vector<Problem>& fixes, const std::tm& now) {
    std::size_t left = m_check.rows.size();
    for (std::size_t song = 0; song < m_check.songs.size(); ++song) {
      std::vector<Finding> chosen;
      std::vector<std::string> ids;
      for (const FindingRow& row : m_check.rows) {
        const Problem problem = row.finding.problem;
        // A row is kept only if it belongs to this song, is fixable, and its kind is among the
        // requested fixes.
        if (row.song != song || !row.finding.fixable() ||
            std::find(fixes.begin(), fixes.end(), problem) == fixes.end()) {
          continue;
        }
        chosen.push_back(row.finding);
        ids.emplace_back(problemId(problem));
      }
      if (chosen.empty()) continue;
      // One fixSong call per song carries all of its chosen findings, using the stamp taken at
      // check time.
      const SongFix fix = fixSong(m_check.songs[song], m_check.stamps[song], chosen, now);
      tell(fix.fixed ? "Fixed" : "Not fixed", song, fix.fixed ? joined(ids, ", ") : fix.reason);
      if (fix.fixed) {
        left -= chosen.size();
        // The upgrade below reads this list to know which files changed on disk.
        m_changed.push_back(song);
      }
    }
    return left;
  }

  // Upgrades every song and returns how many could not be upgraded. A song that needed no change
  // is not reported and not counted.
  std::size_t upgrade(const std::tm& now) {
    std::size_t notUpgraded = 0;
    for (std::size_t song = 0; song < m_check.songs.size(); ++song) {
      const std::string& path = m_check.songs[song];
      std::vector<std::string> changes;
      SongFix upgrade;
      try {
        // A song fixed just now has a new stamp.
        const bool fixed = std::find(m_changed.begin(), m_changed.end(), song) != m_changed.end();
        // Passing the old stamp for a file that was just fixed would not match the file on disk,
        // so the stamp is read again.
        upgrade = upgradeSong(path, fixed ? fileSystem().OpenTextFile(path).Stamp() : m_check.stamps[song], now,
                              std::nullopt, &changes);
      } catch (const RuntimeError& failure) {
        upgrade = {false, failure.description()};
      }
      if (upgrade.fixed) {
        tell("Upgraded", song, joined(changes, "; "));
      } else if (!changes.empty() || upgrade.reason != "nothing in it needed to change") {
        tell("Not upgraded", song, upgrade.reason);
        ++notUpgraded;
      }
    }
    return notUpgraded;
  }

 private:
  void tell(const char* what, std::size_t song, const std::string& how) {
    m_text += std::string(what) + " " + displayText(m_check.songs[song]) + ": " + how + "\n";
  }

  const FolderCheck& m_check;
  std::string& m_text;
  std::vector<std::size_t> m_changed;
};

}  // namespace

int RunCheckCommand(const CheckCommand& command, std::ostream& out, std::ostream& err) {
  try {
    // An empty index path makes the check read every song instead of using the song index.
    const FolderCheck check = CheckFolder(command.folder, command.useIndex ? songIndexPath() : "", {});
    for (const SkippedItem& skipped : check.skipped) {
      err << "melvo-studio: skipped " << displayText(skipped.path) << ": " << skipped.description << "\n";
    }
    std::string text;
    // Without any changes requested, every finding counts as left.
    std::size_t left = check.rows.size();
    if (!command.fixes.empty() || command.upgrade) {
      ChangeReport report(check, text);
      const std::tm now = localTimeNow();
      if (!command.fixes.empty()) left = report.applyFixes(command.fixes, now);
      // Songs that could not be upgraded add to the count, so either kind of leftover gives
      // kFindings.
      if (command.upgrade) left += report.upgrade(now);
    } else {
      std::vector<const FindingRow*> rows;
      for (const FindingRow& row : check.rows) rows.push_back(&row);
      text = command.json ? findingsJson(rows) : findingsCsv(rows);
    }
    if (command.output.empty()) {
      out << text;
    } else {
      fileSystem().WriteWholeFile(command.output, text);
    }
    return left > 0 ? kFindings : kNoFindings;
  } catch (const std::exception& failure) {
    err << "melvo-studio: cannot check " << displayText(command.folder) << ": " << failure.what() << "\n";
    return kFailed;
  }
}

}  // namespace melvo
