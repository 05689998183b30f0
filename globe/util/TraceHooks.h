#pragma once
// Trace hooks of the globe. Tracing is off: the hooks do nothing and LogIsEnabled answers
// false unless a category mask has been switched on (used by tests and for diagnosis).

#include <iosfwd>
#include <string>

bool LogIsEnabled(unsigned int mask);
void SetLogEnabledMask(unsigned int mask);

void LogStart(const char *text, unsigned int mask);
void LogOk(const char *text, unsigned int mask);
void LogText(const char *text, unsigned int mask);
void LogTextValue(const char *text, const char *value, unsigned int mask);
void LogStream(const std::ostringstream &stream);
void LogLinePrefix(std::ostream &stream);
void LogMapSegment(const void *header, const char *caption, unsigned int mask);

// The trace file "tpx_debug.txt" in the user's documents folder; built by LogFilePath.
const std::string &TraceFilePath();
void LogFilePath();
void LogDeleteFiles();
void ResetTraceFile();
void DeleteTraceFile();
