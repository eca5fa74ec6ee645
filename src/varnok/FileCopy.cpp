#include "varnok/FileCopy.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace filecopy {
namespace {

// An open file descriptor, closed at the end of its scope unless closed before.
class Descriptor
{
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    Descriptor(Descriptor&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool valid() const { return mFd >= 0; }
    int fd() const { return mFd; }
    // Reports a failed close too: some file systems write the data only then.
    bool close()
    {
        const int fd = std::exchange(mFd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int mFd;
};

Descriptor openForReading(const std::string& path, struct stat& info)
{
    Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.valid() && fstat(file.fd(), &info) == 0 && S_ISREG(info.st_mode)) {
        posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
        return file;
    }
    return Descriptor(-1);
}

// Reads up to count bytes, fewer only at the end of the file; -1 on an error.
ssize_t readFully(int fd, char* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = read(fd, buffer + done, count - done);
        if (got == 0) {
            break;
        }
        if (got < 0 && errno != EINTR) {
            return -1;
        }
        done += static_cast<std::size_t>(std::max<ssize_t>(got, 0));
    }
    return static_cast<ssize_t>(done);
}

bool writeFully(int fd, const char* buffer, std::size_t count)
{
    while (count > 0) {
        const ssize_t put = write(fd, buffer, count);
        if (put < 0 && errno != EINTR) {
            return false;
        }
        buffer += std::max<ssize_t>(put, 0);
        count -= static_cast<std::size_t>(std::max<ssize_t>(put, 0));
    }
    return true;
}

// Where the kernel cannot copy between two files (other file systems, special files), the copy goes through a
// buffer instead.
bool inKernelCopyRefused(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Moves size bytes from the current position of in to that of out in chunks of 64 KiB: inside the kernel where it
// can, else through one buffer. False on an error or when the source ends early.
bool copyChunks(int in, int out, uint64_t size)
{
    std::vector<char> buffer;
    bool inKernel = true;
    while (size > 0) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<uint64_t>(size, ChunkSize));
        ssize_t moved = -1;
        if (inKernel) {
            moved = copy_file_range(in, nullptr, out, nullptr, chunk, 0);
            inKernel = moved >= 0 || !inKernelCopyRefused(errno);
        }
        if (!inKernel) {
            buffer.resize(ChunkSize);
            moved = readFully(in, buffer.data(), chunk);
            if (moved > 0 && !writeFully(out, buffer.data(), static_cast<std::size_t>(moved))) {
                moved = -1;
            }
        }
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved <= 0) {
            return false;
        }
        size -= static_cast<uint64_t>(moved);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A new, hidden file beside the destination, created with the permissions a new destination would get.
Descriptor createBeside(const std::string& destination, std::string& created)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[48];
        std::snprintf(name, sizeof name, ".varnok-%d-%u", static_cast<int>(getpid()), counter++);
        created = folderOf(destination) + name;
        Descriptor file(open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.valid() || errno != EEXIST) {
            return file;
        }
    }
    return Descriptor(-1);
}

bool replaceWithCopy(int in, uint64_t size, const std::string& destination)
{
    // A folder is never replaced, nor a file the process may not write.
    struct stat existing
    {};
    if (stat(destination.c_str(), &existing) == 0 &&
        (S_ISDIR(existing.st_mode) || access(destination.c_str(), W_OK) != 0)) {
        return false;
    }
    std::string temporary;
    Descriptor out = createBeside(destination, temporary);
    if (!out.valid()) {
        return false;
    }
    if (copyChunks(in, out.fd(), size) && out.close() && rename(temporary.c_str(), destination.c_str()) == 0) {
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

bool appendCopy(int in, uint64_t size, const std::string& destination)
{
    int fd = open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const bool created = fd >= 0;
    if (!created && errno == EEXIST) {
        fd = open(destination.c_str(), O_WRONLY | O_CLOEXEC);
    }
    Descriptor out(fd);
    if (!out.valid()) {
        return false;
    }
    const off_t end = lseek(out.fd(), 0, SEEK_END);
    if (end >= 0 && copyChunks(in, out.fd(), size) && out.close()) {
        return true;
    }
    if (created) {
        unlink(destination.c_str());
    } else if (end >= 0) {
        truncate(destination.c_str(), end);
    }
    return false;
}

} // namespace

bool copyFile(const std::string& source, const std::string& destination, bool append)
{
    struct stat info
    {};
    const Descriptor in = openForReading(source, info);
    if (!in.valid() || destination.empty()) {
        return false;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    return append ? appendCopy(in.fd(), size, destination) : replaceWithCopy(in.fd(), size, destination);
}

bool sameContent(const std::string& first, const std::string& second)
{
    struct stat firstInfo
    {};
    struct stat secondInfo
    {};
    const Descriptor a = openForReading(first, firstInfo);
    const Descriptor b = openForReading(second, secondInfo);
    if (!a.valid() || !b.valid() || firstInfo.st_size != secondInfo.st_size) {
        return false;
    }
    std::vector<char> firstChunk(ChunkSize);
    std::vector<char> secondChunk(ChunkSize);
    for (auto left = static_cast<uint64_t>(firstInfo.st_size); left > 0;) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<uint64_t>(left, ChunkSize));
        if (readFully(a.fd(), firstChunk.data(), chunk) != static_cast<ssize_t>(chunk) ||
            readFully(b.fd(), secondChunk.data(), chunk) != static_cast<ssize_t>(chunk) ||
            std::memcmp(firstChunk.data(), secondChunk.data(), chunk) != 0) {
            return false;
        }
        left -= chunk;
    }
    return true;
}

} // namespace filecopy
