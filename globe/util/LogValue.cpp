/*
 * Opens, closes and formats for the trace writers; a stream lives for one record, owned by its
 * caller.
 */
#include "util/LogValue.h"

#include <fstream>
#include <locale>

namespace LogValueDetail {

std::ostream *OpenTrace()
{
    const std::string &path = TraceFilePath();
    if (path.empty())
        return nullptr;
    auto *out
        = new std::ofstream(path, std::ios_base::out | std::ios_base::app | std::ios_base::binary);
    if (!out->is_open()) {
        delete out;
        return nullptr;
    }
    // The classic locale keeps digit grouping and decimal commas out of the numbers.
    out->imbue(std::locale::classic());
    return out;
}

void CloseTrace(std::ostream *stream)
{
    delete stream;
}

void WriteDouble(std::ostream &out, double value)
{
    const std::streamsize old = out.precision(6);
    out << value;
    out.precision(old);
}

} // namespace LogValueDetail
