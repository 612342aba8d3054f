#include "core/settings/ini_file.h"

#include "core/base/runtime_error.h"
#include "core/files/file_system.h"
#include "core/settings/ini_text.h"

namespace melvo {
namespace {

// Both operations start here: the file is created when missing, and a file
// marked read-only gets its owner's write permission back, so that settings
// can always be saved. Only a regular file is opened (after following
// links): a device or a FIFO in its place is never touched.
std::string prepareAndRead(const std::string& iniPath) {
  FileSystem& files = fileSystem();
  TextStream stream = files.OpenTextFile(iniPath, true);
  files.MakeWritable(iniPath);
  return stream.ReadAll(kMaxSettingsFileBytes);
}

}  // namespace

std::string ReadIniValue(const std::string& iniPath, const std::string& section, const std::string& key) {
  return findIniValue(prepareAndRead(iniPath), section, key);
}

void WriteIniValue(const std::string& iniPath, const std::string& section, const std::string& key,
                   const std::string& value) {
  for (const std::string* text : {&section, &key, &value}) {
    if (!isStorableIniText(*text)) {
      throw RuntimeError(err::InvalidArgument, "\"" + *text + "\" cannot be stored in the settings file \"" + iniPath +
                                                   "\": it holds a line break");
    }
  }
  const std::string text = prepareAndRead(iniPath);
  const std::string changed = setIniValue(text, section, key, value);
  if (changed == text) return;
  // A file the program would refuse to read is never written.
  if (changed.size() > kMaxSettingsFileBytes) {
    throw RuntimeError(err::Overflow, "The settings file \"" + iniPath + "\" would grow to " +
                                          std::to_string(changed.size()) + " bytes, more than the " +
                                          std::to_string(kMaxSettingsFileBytes) + " that are read of it; " + key +
                                          " is not saved");
  }
  fileSystem().WriteWholeFile(iniPath, changed);
}

}  // namespace melvo
