/*
 * A call tests the mask, opens the file, writes prefix, text and value, then flushes and closes,
 * so a finished line is handed over before the program goes on. LogValue picks the form of its
 * value through the LogValueWrite overloads, while LogValuePair streams both values directly.
 */
#pragma once
// Typed trace writers: one line of text and value into the trace file, only when the
// category mask is enabled. With tracing off a call costs one LogIsEnabled.

#include "util/TraceHooks.h"

#include <ostream>
#include <string>
#include <type_traits>

namespace LogValueDetail {
// Opens the trace file for appending; null when it cannot be opened.
std::ostream *OpenTrace();
void CloseTrace(std::ostream *stream);
void WriteDouble(std::ostream &out, double value);
} // namespace LogValueDetail

template <typename T> void LogValueWrite(std::ostream &out, const T &value)
{
    // A scoped enum does not convert to a number by itself, so enums are written as their numeric
    // value.
    if constexpr (std::is_enum<T>::value)
        out << static_cast<long long>(value);
    else
        out << value;
}
inline void LogValueWrite(std::ostream &out, bool value)
{
    out << (value ? 1 : 0);
}
// Six significant digits: 1234567.0 is written as 1.23457e+06.
inline void LogValueWrite(std::ostream &out, double value)
{
    LogValueDetail::WriteDouble(out, value);
}
inline void LogValueWrite(std::ostream &out, float value)
{
    LogValueDetail::WriteDouble(out, double(value));
}
inline void LogValueWrite(std::ostream &out, const void *value)
{
    // Back to decimal afterwards, since the base stays set on the stream.
    out << "0x" << std::hex << reinterpret_cast<unsigned long long>(value) << std::dec;
}
inline void LogValueWrite(std::ostream &out, const char *value)
{
    // Streaming a null text is undefined. The bad state drops the rest of this line instead; the
    // next record has a new stream.
    if (value)
        out << value;
    else
        out.setstate(std::ios_base::badbit);
}
inline void LogValueWrite(std::ostream &out, char *value)
{
    LogValueWrite(out, static_cast<const char *>(value));
}
inline void LogValueWrite(std::ostream &out, const unsigned char *value)
{
    LogValueWrite(out, reinterpret_cast<const char *>(value));
}
inline void LogValueWrite(std::ostream &out, const std::string &value)
{
    out << value;
}

template <typename T> void LogValue(const char *text, T value, unsigned int mask)
{
    if (!LogIsEnabled(mask))
        return;
    std::ostream *out = LogValueDetail::OpenTrace();
    if (!out)
        return;
    LogLinePrefix(*out);
    if (text)
        *out << text;
    else
        out->setstate(std::ios_base::badbit);
    // The value was passed by value, so a string literal arrives here as const char * and takes
    // the text overload.
    LogValueWrite(*out, value);
    *out << "\r\n";
    out->flush();
    LogValueDetail::CloseTrace(out);
}

template <typename T>
void LogValuePair(const char *text, const T &first, const T &second, unsigned int mask)
{
    if (!LogIsEnabled(mask))
        return;
    std::ostream *out = LogValueDetail::OpenTrace();
    if (!out)
        return;
    LogLinePrefix(*out);
    if (text)
        *out << text;
    else
        out->setstate(std::ios_base::badbit);
    *out << first << " " << second << "\r\n";
    out->flush();
    LogValueDetail::CloseTrace(out);
}
