// File names in the working folder, matched without regard to letter case, and the careful
// reading of the small files the program takes whole (the settings files).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mx::platform {

// The existing entry of `dir` whose name equals `name` in any letter case (an exact match
// first); when there is none, dir / name, so that a new file gets the case the system gives.
std::filesystem::path findNoCase(const std::filesystem::path& dir, std::string_view name);
// findNoCase on the folder and name of a path.
std::filesystem::path findNoCase(const std::filesystem::path& file);
bool existsNoCase(const std::filesystem::path& file);

// Why a file could not be read whole.
enum class FileProblem {
  None,
  Missing,     // no such file (or a link leading nowhere)
  NotRegular,  // a folder, a pipe, a device, a socket
  TooLarge,    // more bytes than the reader accepts
  Unreadable,  // the system refused to open or read it (error says why)
};

struct FileBytes {
  FileProblem problem = FileProblem::None;
  int error = 0;  // errno, for Unreadable
  std::string bytes;
  explicit operator bool() const { return problem == FileProblem::None; }
};

// Reads a regular file of at most `maxSize` bytes whole. Anything else is refused without
// reading from it, and without waiting: a pipe or a device never blocks the program, and a
// file growing past the limit while it is read is refused too.
FileBytes readRegularFile(const std::filesystem::path& file, std::size_t maxSize);
// The same on an open descriptor, from its first byte (the descriptor's offset is not used).
FileBytes readRegularFile(int fd, std::size_t maxSize);

}  // namespace mx::platform
