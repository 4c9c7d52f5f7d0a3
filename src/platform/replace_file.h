// Writing a file whole: the bytes go to a temporary file created exclusively beside the target
// (an unpredictable name, never reached through a link), are flushed to disk and renamed over
// the target, and the folder is flushed; readers see the old file or the new one, never half
// of one, and a failure leaves the target as it was.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace mx::platform {

// One replacement in progress. Every failure throws TableError Io naming the target, with the
// system's reason; the temporary file is then removed.
class FileReplacement {
 public:
  // What committing waits for: the file and its new name on disk (every file that is kept or
  // handed on), or the rename alone (a file written afresh for each look at it, such as a
  // report for the viewer). Readers see the old file or the new one whole either way.
  enum class Durability { OnDisk, RenameOnly };

  // Creates the temporary file in the target's folder.
  explicit FileReplacement(std::filesystem::path target,
                           Durability durability = Durability::OnDisk);
  // Not committed: the temporary file is removed and the target is untouched.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends to the temporary file, all of it.
  void write(std::string_view bytes);
  void write(const void* data, std::size_t size);

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }

  // Gives the file the permissions of the file it replaces (a new file keeps what the umask
  // allows), flushes it, renames it over the target and flushes the folder (the flushes only
  // when the file is to be on disk).
  void commit();
  // The same, with the caller's own move into place (for example one that first locks the file
  // it replaces); `rename` throws when it fails.
  using Rename = std::function<void(const std::filesystem::path& temporary,
                                    const std::filesystem::path& target)>;
  void commit(const Rename& rename);

 private:
  [[noreturn]] void fail(const char* doing, int error);
  void prepare();
  void finish();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::string targetName_;
  std::string temporaryName_;
  int dirFd_ = -1;
  int fd_ = -1;
  bool committed_ = false;
  Durability durability_;
};

// The whole file in one call.
void replaceFile(const std::filesystem::path& file, std::string_view bytes);

// Serialises the read-modify-write cycles of several processes on a file that is replaced
// whole: an exclusive lock on the file the name leads to, taken again on the new file when
// another process renamed one in while this one waited. Holds no lock when there is no regular
// file of that name (nothing to read; the first writer creates it) or it may not be written.
class ReplacementLock {
 public:
  // Waits for the lock; TableError Io when the system refuses the lock call.
  explicit ReplacementLock(const std::filesystem::path& file);
  ~ReplacementLock();
  ReplacementLock(const ReplacementLock&) = delete;
  ReplacementLock& operator=(const ReplacementLock&) = delete;

  // The locked file, open for reading and writing; -1 when no lock is held.
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace mx::platform
