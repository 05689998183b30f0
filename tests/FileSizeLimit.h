// Makes writes fail as on a full disk, without root: lowers the process's file-size limit for
// a scope, with SIGXFSZ ignored, so a write past the limit fails with EFBIG instead of killing
// the process. Files already larger than the limit can still be read, renamed and removed.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testtools {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_oldAction);
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        struct rlimit lowered = m_oldLimit;
        lowered.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be lowered; a test should then fail, not pass.
    bool active() const { return m_active; }

private:
    struct rlimit m_oldLimit = {};
    struct sigaction m_oldAction = {};
    bool m_active = false;
};

} // namespace testtools
