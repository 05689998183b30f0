// Uses up the process's file descriptors for a scope, as a flood of connections does: lowers
// the soft limit of open files and opens "/dev/null" until no descriptor is left, so the next
// accept of a server in this process fails. Everything is given back when the scope ends.
#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testtools {

class DescriptorsUsedUp
{
public:
    explicit DescriptorsUsedUp(rlim_t limit = 256)
    {
        getrlimit(RLIMIT_NOFILE, &m_oldLimit);
        struct rlimit lowered = m_oldLimit;
        if (lowered.rlim_cur > limit)
            lowered.rlim_cur = limit;
        setrlimit(RLIMIT_NOFILE, &lowered);
        m_held.reserve(size_t(lowered.rlim_cur));
        m_active = TakeFree() > 0 && errno == EMFILE;
    }
    ~DescriptorsUsedUp()
    {
        for (int fd : m_held)
            close(fd);
        setrlimit(RLIMIT_NOFILE, &m_oldLimit);
    }
    DescriptorsUsedUp(const DescriptorsUsedUp &) = delete;
    DescriptorsUsedUp &operator=(const DescriptorsUsedUp &) = delete;

    // False when the descriptors could not be used up; a test should then fail, not pass.
    bool active() const { return m_active; }
    // Takes whatever descriptors have come free since (a server closing a socket); how many.
    int TakeFree()
    {
        int taken = 0;
        for (;;) {
            const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return taken;
            m_held.push_back(fd);
            ++taken;
        }
    }

private:
    struct rlimit m_oldLimit = {};
    std::vector<int> m_held;
    bool m_active = false;
};

// Which file lies at the path (inode and change time), empty when none: a socket file that a
// server made anew is another file, even where the file system hands out the same inode.
inline QString fileIdentity(const QString &path)
{
    struct stat st = {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QString("%1 %2.%3")
        .arg(qulonglong(st.st_ino))
        .arg(qlonglong(st.st_ctim.tv_sec))
        .arg(qlonglong(st.st_ctim.tv_nsec));
}

} // namespace testtools
