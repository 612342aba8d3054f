#pragma once

#include <functional>
#include <optional>
#include <string>

namespace melvo::test {

// A chain of folders "d", depth levels below root, longer as a path than one
// system call takes. It is built and removed from folder to folder (removing
// it by paths would cost time that grows with the square of its depth).
class DeepTree {
 public:
  // songAt gives the bytes of the song "s.txt" in a level (1 to depth), or
  // nothing for a level without one.
  DeepTree(const std::string& root, int depth, const std::function<std::optional<std::string>(int level)>& songAt);
  ~DeepTree();
  DeepTree(const DeepTree&) = delete;
  DeepTree& operator=(const DeepTree&) = delete;

  // The path of the deepest folder.
  const std::string& bottom() const { return m_bottom; }

 private:
  std::string m_root;
  std::string m_bottom;
};

}  // namespace melvo::test
