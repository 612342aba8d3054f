#pragma once

#include <string>

namespace melvo {

// Paths as text, with "/" as the separator; nothing here looks at the disk.

// The path without its last component and without a trailing separator:
// "/a/b/c.txt" gives "/a/b", "/c.txt" gives "/", a bare name or "/" gives "".
std::string parentFolderOf(const std::string& path);

// The last component of a path: "/a/b/c.txt" gives "c.txt", "/a/b/" gives
// "b", "/" gives "".
std::string fileNameOf(const std::string& path);

// Folder and name joined with one "/"; an empty folder gives the name.
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace melvo
