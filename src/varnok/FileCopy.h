#pragma once
// Copying and comparing files in fixed 64 KiB chunks, so no file is ever held in memory whole. Paths are UTF-8.

#include <cstddef>
#include <string>

namespace filecopy {

constexpr std::size_t ChunkSize = 65536;

// Copies a regular file onto the destination, which is replaced whole (unless it is a folder or a file the process
// may not write), or appends it to the destination. The size
// the source has when it is opened is copied; a source that ends sooner is a failure. On failure the destination
// is left as it was: a replacement is written beside it and renamed over it only when complete, and a partial
// append is cut off again.
bool copyFile(const std::string& source, const std::string& destination, bool append);

// Whether two files have the same size and the same bytes; sizes that differ are told without reading.
bool sameContent(const std::string& first, const std::string& second);

} // namespace filecopy
