// Folders for the tests that run the whole program: the shipped files copied into a working
// folder, and that folder made the current directory while a test runs.
#pragma once

#include <filesystem>

namespace mx::shell::testing {

// Copies the shipped files, all but the program itself, into `to`.
inline void copyShippedFiles(const std::filesystem::path& to) {
  for (const auto& e : std::filesystem::directory_iterator(MX_DIST_DIR))
    if (e.path().filename() != "meridax19")
      std::filesystem::copy_file(e.path(), to / e.path().filename());
}

// Makes `folder` the current directory until it goes out of scope.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace mx::shell::testing
