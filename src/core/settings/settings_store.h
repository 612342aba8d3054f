#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "core/base/runtime_error.h"

namespace melvo {

// The settings file as the program uses it while it runs. A file that cannot
// be read gives empty values and one that cannot be written keeps nothing;
// the program goes on either way. Each kind of failure is reported once, so
// that a broken file costs the user one message, not one per setting.
class SettingsStore {
 public:
  enum class Failure { Read, Write };
  using Reporter = std::function<void(Failure kind, const std::exception& error)>;

  // Settings kept in the file at iniPath.
  explicit SettingsStore(std::string iniPath);
  // Settings that cannot be kept (there is no usable place for the file):
  // every value reads empty and writes are skipped without a word.
  explicit SettingsStore(RuntimeError whyUnavailable);

  void setReporter(Reporter reporter) { m_report = std::move(reporter); }
  // Why no settings are kept in this run, if they are not.
  const std::optional<RuntimeError>& unavailable() const { return m_unavailable; }
  const std::string& path() const { return m_path; }

  std::string read(const std::string& section, const std::string& key);
  void write(const std::string& section, const std::string& key, const std::string& value);

 private:
  void report(Failure kind, bool& reported, const std::exception& error);

  std::string m_path;
  std::optional<RuntimeError> m_unavailable;
  Reporter m_report;
  bool m_readReported = false;
  bool m_writeReported = false;
};

}  // namespace melvo
