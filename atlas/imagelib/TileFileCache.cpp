#include "imagelib/TileFileCache.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

CTileFile::~CTileFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CTileFile::open(const char *path)
{
    m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
    return m_fd >= 0;
}

int64_t CTileFile::regularSize() const
{
    struct stat info;
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return int64_t(info.st_size);
}

int64_t CTileFile::readAt(int64_t position, void *buffer, size_t count) const
{
    auto *out = static_cast<unsigned char *>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(m_fd, out + done, count - done, off_t(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return int64_t(done);
}

namespace {

// What tells one state of a file from the next: a file renamed over the path has another
// inode, one rewritten in place another size or modification time.
struct SFileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    explicit SFileIdentity(const struct stat &info)
        : device(info.st_dev)
        , inode(info.st_ino)
        , size(info.st_size)
        , modified(info.st_mtim)
    {
    }

    bool operator==(const SFileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec;
    }
};

struct SSlot
{
    std::string path;
    SFileIdentity identity;
    std::shared_ptr<const CTileFile> file;
};

std::mutex g_mutex;
std::vector<SSlot> g_slots; // most recently used first

} // namespace

std::shared_ptr<const CTileFile> TileFileCache::open(const char *path, int64_t *size)
{
    struct stat now;
    if (::stat(path, &now) != 0 || !S_ISREG(now.st_mode))
        return nullptr;
    const SFileIdentity wanted(now);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto it = g_slots.begin(); it != g_slots.end(); ++it) {
            if (it->path != path)
                continue;
            if (!(it->identity == wanted))
                break; // replaced or changed: opened afresh below
            std::rotate(g_slots.begin(), it, it + 1);
            *size = int64_t(now.st_size);
            return g_slots.front().file;
        }
    }

    // Opened outside the lock; the identity is that of the file really opened, which may be
    // newer than the stat above.
    auto file = std::make_shared<CTileFile>();
    struct stat opened;
    if (!file->open(path) || ::fstat(file->m_fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto old = std::find_if(
        g_slots.begin(), g_slots.end(), [&](const SSlot &s) { return s.path == path; });
    if (old != g_slots.end())
        g_slots.erase(old);
    g_slots.insert(g_slots.begin(), SSlot {path, SFileIdentity(opened), file});
    if (g_slots.size() > size_t(kSlots))
        g_slots.pop_back();
    *size = int64_t(opened.st_size);
    return file;
}
