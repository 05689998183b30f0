// Test-only feed of the simulated board. When the environment variable TAFELBRUG_TEST_FEED
// names a path, the simulated SDK listens there on a local socket, and tools/boardfeed writes
// board commands into it from outside the program (pen pick-up, contacts, eraser): the
// whole-program tests draw on a running globe this way. Normal use never sets the variable,
// and without it the simulated board has no board and nothing listens. Only a writer of the
// same user is taken.
#include "SmartBoardFeed.h"

#include "SmartBoardSdkControl.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace {

const size_t kMaxPending = 1 << 20;

struct Feed
{
    bool opened = false;
    int listener = -1;
    int client = -1;
    bool ended = false;
    std::string buffer;
    std::deque<std::string> lines;
};

Feed &feed()
{
    static Feed f;
    return f;
}

void openFeed(Feed &f)
{
    f.opened = true;
    const char *path = std::getenv("TAFELBRUG_TEST_FEED");
    sockaddr_un address {};
    if (!path || !*path || std::strlen(path) >= sizeof address.sun_path)
        return;
    // A socket left by an earlier run is replaced; any other file is not touched.
    struct stat st;
    if (lstat(path, &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            return;
        unlink(path);
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path, std::strlen(path) + 1);
    const mode_t mask = umask(077);
    const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    umask(mask);
    if (!bound || listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    f.listener = fd;
}

void reply(Feed &f, const std::string &text)
{
    if (f.client >= 0)
        (void)send(f.client, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void dropClient(Feed &f)
{
    if (f.client >= 0)
        close(f.client);
    f.client = -1;
    f.ended = false;
    f.buffer.clear();
    f.lines.clear();
}

void takeClient(Feed &f)
{
    const int fd = accept4(f.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    ucred peer {};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
        close(fd);
        return;
    }
    f.client = fd;
    f.ended = false;
}

void readClient(Feed &f)
{
    char chunk[4096];
    while (!f.ended) {
        const ssize_t n = recv(f.client, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            f.buffer.append(chunk, size_t(n));
            if (f.buffer.size() > kMaxPending) {
                reply(f, "bad too much at once\n");
                dropClient(f);
                return;
            }
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            f.ended = true;
        } else {
            break;
        }
    }
    size_t end;
    while ((end = f.buffer.find('\n')) != std::string::npos) {
        f.lines.push_back(f.buffer.substr(0, end));
        f.buffer.erase(0, end + 1);
    }
    // A last line without its line end counts once the writer is done.
    if (f.ended && !f.buffer.empty()) {
        f.lines.push_back(f.buffer);
        f.buffer.clear();
    }
}

} // namespace

namespace SmartBoardFeed {

bool active()
{
    Feed &f = feed();
    if (!f.opened)
        openFeed(f);
    return f.listener >= 0;
}

void step()
{
    Feed &f = feed();
    if (!active())
        return;
    if (f.client < 0)
        takeClient(f);
    if (f.client < 0)
        return;
    readClient(f);
    if (SmartBoardSdkControl::pendingEvents() > 0)
        return;
    while (!f.lines.empty()) {
        const std::string line = f.lines.front();
        f.lines.pop_front();
        if (SmartBoardSdkControl::queueFeedLine(line)) {
            if (SmartBoardSdkControl::pendingEvents() > 0)
                return;
        } else {
            reply(f, "bad " + line + "\n");
        }
    }
    // Everything the writer sent went out in earlier polls: it hears so and may look.
    if (f.ended) {
        reply(f, "done\n");
        dropClient(f);
    }
}

} // namespace SmartBoardFeed
