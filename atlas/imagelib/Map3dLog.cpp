/*
 * Collects log text in one shared stream until a flush passes it to the installed handler, if
 * there is one, and empties the stream.
 */
#include "imagelib/Map3dLog.h"

#include <mutex>
#include <sstream>

namespace RAro3Z {

namespace {
std::ostringstream &logText()
{
    static std::ostringstream stream;
    return stream;
}
std::function<void(const std::string &)> &logHandler()
{
    static std::function<void(const std::string &)> handler;
    return handler;
}
} // namespace

std::ostream &Map3dLogStream()
{
    return logText();
}

void Map3dLogFlush()
{
    if (logHandler())
        logHandler()(logText().str());
    logText().str(std::string());
    // str() replaces only the text; clear() resets the error flags, which would otherwise block
    // later entries.
    logText().clear();
}

void SetMap3dLogHandler(std::function<void(const std::string &)> handler)
{
    logHandler() = std::move(handler);
}

} // namespace RAro3Z
