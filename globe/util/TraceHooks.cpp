/*
 * Keeps two settings for the whole process, the mask of enabled categories and the path of the
 * trace file. The mask only decides what LogIsEnabled answers, as the hooks have empty bodies.
 * LogFilePath must run before DeleteTraceFile has a path to remove, an order LogDeleteFiles keeps.
 */
#include "util/TraceHooks.h"

#include "util/ShellFolders.h"

#include <QFile>

#include <cstdio>
#include <ostream>
#include <sstream>

namespace {
unsigned int gEnabledMask = 0;
std::string gTraceFile;
} // namespace

bool LogIsEnabled(unsigned int mask)
{
    return (mask & gEnabledMask) != 0;
}

void SetLogEnabledMask(unsigned int mask)
{
    gEnabledMask = mask;
}

void LogStart(const char *, unsigned int) { }
void LogOk(const char *, unsigned int) { }
void LogText(const char *, unsigned int) { }
void LogTextValue(const char *, const char *, unsigned int) { }
void LogStream(const std::ostringstream &) { }
void LogLinePrefix(std::ostream &) { }
void LogMapSegment(const void *, const char *, unsigned int) { }

const std::string &TraceFilePath()
{
    return gTraceFile;
}

void LogFilePath()
{
    QString folder;
    if (!GetPersonalFolder(&folder)) {
        // An empty path turns DeleteTraceFile into a no-op.
        gTraceFile.clear();
        return;
    }
    // std::remove takes bytes, so the name is converted to the file system's encoding.
    gTraceFile = QFile::encodeName(folder + QStringLiteral("/tpx_debug.txt")).toStdString();
}

void LogDeleteFiles()
{
    LogFilePath();
    DeleteTraceFile();
}

void ResetTraceFile()
{
    LogDeleteFiles();
}

void DeleteTraceFile()
{
    if (!gTraceFile.empty())
        std::remove(gTraceFile.c_str());
}
