#pragma once

#include <stdexcept>
#include <string>

namespace melvo {

// The error numbers the program relies on.
namespace err {
inline constexpr int InvalidArgument = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIo = 57;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int PastEndOfFile = 62;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
}  // namespace err

// A failure with an error number and a description; what() is the description.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const std::string& description);

  int number() const noexcept { return m_number; }
  const std::string& description() const noexcept { return m_description; }

  // The same error with text put in front of its description.
  RuntimeError prefixed(const std::string& prefix) const;

 private:
  int m_number;
  std::string m_description;
};

// Maps an errno value to the program's error numbers; the description names
// the operation, the path and the operating system's own reason.
RuntimeError errorFromErrno(int errnoValue, const std::string& operation, const std::string& path);

// The same for a failed open of a file (53 for a missing one) and of a
// folder (76 for a missing one or one that is no folder).
RuntimeError fileOpenError(int errnoValue, const std::string& path);
RuntimeError folderOpenError(int errnoValue, const std::string& path);

}  // namespace melvo
