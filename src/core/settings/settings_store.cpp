/*
 * Wraps ReadIniValue and WriteIniValue so that the running program never sees an error from the
 * settings file. A store made without a path reads every value empty and skips writes. A file
 * error on a read gives an empty value. The first read failure and the first write failure each go
 * to the reporter.
 */
#include "core/settings/settings_store.h"

#include "core/settings/ini_file.h"

namespace melvo {

SettingsStore::SettingsStore(std::string iniPath) : m_path(std::move(iniPath)) {}

SettingsStore::SettingsStore(RuntimeError whyUnavailable) : m_unavailable(std::move(whyUnavailable)) {}

std::string SettingsStore::read(const std::string& section, const std::string& key) {
  if (m_unavailable) return {};
  try {
    return ReadIniValue(m_path, section, key);
  } catch (const std::exception& error) {
    report(Failure::Read, m_readReported, error);
    return {};
  }
}

void SettingsStore::write(const std::string& section, const std::string& key, const std::string& value) {
  if (m_unavailable) return;
  try {
    WriteIniValue(m_path, section, key, value);
  } catch (const std::exception& error) {
    report(Failure::Write, m_writeReported, error);
  }
}

// The flag is set even when no reporter is set, so a reporter set later never hears of a failure
// that came before it.
void SettingsStore::report(Failure kind, bool& reported, const std::exception& error) {
  if (reported) return;
  reported = true;
  if (m_report) m_report(kind, error);
}

}  // namespace melvo
