// The open index file: page reads and writes, the lock that serialises writers and keeps
// readers off half-written pages, and re-opening when the name leads to another file. Every
// lock taken checks that the file held is still the one at its name (another copy may have
// rebuilt it, another tool deleted or replaced it), so no call works on a file left behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/ndx_page.h"

namespace mx::platform::ndx {

class File {
 public:
  // Opens read-write when allowed, else read-only; TableError NotFound or Io.
  explicit File(std::filesystem::path path);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Re-opens by name when the name now leads to another file (a rebuild renamed a new one
  // into place); true when it did. One stat.
  bool follow();
  // Counts the openings: a page number learnt before a re-opening means nothing after it.
  std::uint64_t generation() const { return generation_; }

  // Reads page n; a page past the end of the file is damage (TableError BadIndex).
  void read(std::uint32_t n, Page& page);
  void write(std::uint32_t n, const Page& page);
  // Writes bytes within the header page (the stamp).
  void writeHeaderBytes(int offset, const unsigned char* bytes, std::size_t length);
  // Whole pages in the file now.
  std::uint32_t pageCount();
  bool readOnly() const { return readOnly_; }

  // The token this copy writes into the change mark. While the file is open the copy holds a
  // shared lock on a byte chosen by the token, so another copy can tell a mark set by a copy
  // that still runs (its changes are finished whenever the index lock is free) from one left
  // by a copy that died midway through a change.
  std::uint64_t owner() const { return owner_; }
  // Whether a copy with the file open marks with `token` (false for zero, and when the lock
  // cannot be asked about: a rebuild is the safe answer).
  bool ownerAlive(std::uint64_t token) const;
  // Gives the token up, after a change of this copy stopped midway: its mark then reads as
  // left by a copy that died, here and in every other copy.
  void renewOwner();

  // How a lock checks the name. Every lock that writes, reads the header or seeks checks it
  // first, so nothing is looked up in, or written to, a file left behind. A step to the
  // neighbouring entry within the leaf last read checks it only when the last check is older
  // than kNameCheckInterval: after another tool deletes or replaces the file, a walk under way
  // may go on within the leaf it stands in for that long, and no longer.
  enum class NameCheck { Always, WhenDue };
  static constexpr std::chrono::milliseconds kNameCheckInterval{50};

  // Holds the shared (readers) or exclusive (writers) lock for its lifetime. Once held, the
  // name must still lead to the file: when it leads to another one the lock throws TableError
  // BadIndex (the caller follows the name and starts again); when the name is gone it throws
  // IndexOutOfStep.
  class Lock {
   public:
    Lock(File& file, bool exclusive, NameCheck check = NameCheck::Always);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Checks the name now when the lock did not; throws as the constructor does.
    void checkName();

   private:
    File& file_;
    bool exclusive_;
    bool held_ = true;
    bool checked_ = false;
  };

  // Renames `replacement` over `file`. The file it replaces, when this process may write it,
  // is first locked exclusively (readers finish first) and, once renamed over, emptied. Its
  // holders move to the new file at their next lock, which checks the name.
  static void replace(const std::filesystem::path& file, const std::filesystem::path& replacement);

 private:
  void openFd();
  int openAt(int flags) const;
  enum class AtName { Same, Other, Gone };
  AtName atName() const;
  std::filesystem::path path_;
  std::filesystem::path name_;  // as looked up in dirFd_
  int dirFd_ = -1;
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool readOnly_ = false;
  std::uint64_t generation_ = 0;
  std::uint64_t owner_ = 0;
  void lockOwner();
  std::chrono::steady_clock::time_point nameChecked_{};
  // Under the exclusive lock no one else changes a page: the pages read or written under it
  // are kept until it is let go, so a change that walks the tree twice (a key moved from one
  // place to another) reads each page once.
  bool keepPages_ = false;
  std::vector<std::pair<std::uint32_t, Page>> kept_;
  void keep(std::uint32_t n, const Page& page);
};

}  // namespace mx::platform::ndx
