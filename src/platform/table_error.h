// The typed error of the table engine: which file, and what is wrong with it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace mx::platform {

class TableError : public std::runtime_error {
 public:
  enum class Kind {
    NotFound,     // the file does not exist
    Io,           // the system refused a read, write, open or lock call
    BadHeader,    // damaged header: version, sizes or field descriptors
    Truncated,    // the file is shorter than its header says
    BadIndex,     // an index file that cannot be read
    BadArgument,  // a field name, field number, key or record number that does not exist
    Conflict,     // another user holds the lock the operation needs
  };

  TableError(Kind kind, std::filesystem::path file, const std::string& what)
      : std::runtime_error(file.filename().string() + ": " + what),
        kind_(kind),
        file_(std::move(file)) {}

  Kind kind() const { return kind_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  Kind kind_;
  std::filesystem::path file_;
};

}  // namespace mx::platform
