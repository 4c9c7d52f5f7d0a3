// Writing a whole NDX file at once from entries: sorted by key, equal keys by record number,
// then packed into full leaves and the interior levels above them, bottom up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ndx_page.h"
#include "platform/ndx_stamp.h"

namespace mx::platform::ndx {

// keys holds entry i's key at i * keyLength (full length); recnos[i] is its record number.
// The file is written under a temporary name in the same folder and renamed into place; with a
// stamp, its header says which state of the table it describes.
void writeIndexFile(const std::filesystem::path& file, const std::string& expression,
                    const Layout& layout, const std::vector<unsigned char>& keys,
                    const std::vector<std::uint32_t>& recnos, const TableStamp* stamp = nullptr);

}  // namespace mx::platform::ndx
