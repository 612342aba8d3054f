#pragma once

#include <string>
#include <vector>

namespace melvo::test {

// The environment of this process with entries put in or replaced
// ("NAME=value") or removed ("NAME").
std::vector<std::string> environmentWith(const std::vector<std::string>& entries);

// The pointers execve() takes, ending in a null one; strings must outlive them.
std::vector<char*> pointersTo(std::vector<std::string>& strings);

}  // namespace melvo::test
