/*
 * Tests SettingsStore, which turns settings-file failures into empty reads and skipped writes and
 * reports them through the callback passed to setReporter. A file that cannot be used is reported
 * once per Failure kind, however often calls repeat. A store built from a RuntimeError has no file
 * at all: it stays silent, and unavailable() returns that error.
 */
#include "core/settings/settings_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_folder.h"

namespace melvo {
namespace {

using Failure = SettingsStore::Failure;

TEST(SettingsStore, AFileThatCannotBeUsedReadsEmptyAndIsReportedOncePerKind) {
  test::TempFolder dir;
  // A folder named melvos.ini makes every read and write of the file fail.
  SettingsStore store(dir.makeFolder("melvos.ini"));
  std::vector<Failure> reports;
  store.setReporter([&](Failure kind, const std::exception& error) {
    reports.push_back(kind);
    EXPECT_NE(std::string(error.what()).find("melvos.ini"), std::string::npos) << "the message names the file";
  });
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(store.read("Position", "Left"), "");
    store.write("Position", "Left", "1200");
  }
  // Three rounds of reads and writes give only one Read report and one Write report.
  EXPECT_EQ(reports, (std::vector{Failure::Read, Failure::Write}));
}

TEST(SettingsStore, WithoutAPlaceForTheFileValuesAreEmptyAndWritesAreSkippedSilently) {
  SettingsStore store(RuntimeError(err::PathNotFound, "No folder for the settings file"));
  int reports = 0;
  store.setReporter([&](Failure, const std::exception&) { ++reports; });
  store.write("Position", "Left", "1200");
  EXPECT_EQ(store.read("Position", "Left"), "");
  EXPECT_EQ(reports, 0);
  ASSERT_TRUE(store.unavailable());
  EXPECT_EQ(store.unavailable()->number(), err::PathNotFound);
}

}  // namespace
}  // namespace melvo
