#include "util/TabFile.h"

#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/FileUtil.h"
#include "util/StringUtil.h"

#include <memory>

bool ForEachTabLine(
    const char *path, const std::function<bool(const std::vector<std::string> &)> &visit)
{
    CFileIO file;
    if (!file.OpenFileRead(path, std::ios_base::binary))
        return false;
    std::vector<std::string> fields;
    for (;;) {
        const bool more = file.ReadStringVector(&fields, '\t');
        // A last line without a line break is taken too: rewriting the file would drop it.
        if (!more && !IsUnterminatedLastLine(fields))
            break;
        if (!visit(fields) || !more)
            break;
    }
    file.CloseFile();
    return true;
}

bool GetTabFileValue(const char *path, const char *name, std::string *value)
{
    bool found = false;
    ForEachTabLine(path, [&](const std::vector<std::string> &fields) {
        if (fields.size() == 2 && fields[0] == name) {
            *value = fields[1];
            found = true;
        }
        return !found;
    });
    return found;
}

bool ReadTabFile(const char *path, TabTable *table)
{
    return ForEachTabLine(path, [table](const std::vector<std::string> &fields) {
        table->push_back(fields);
        return true;
    });
}

bool WriteTabFile(const char *path, const TabTable &table)
{
    std::string text;
    for (const auto &row : table) {
        if (row.size() != 2)
            continue;
        text += LineBreaksToBlanks(row[0]) + "\t" + LineBreaksToBlanks(row[1]) + "\r\n";
    }
    return WriteFileAtomically(path, text.data(), qint64(text.size()));
}

bool AppendTabLine(const char *path, const char *name, const std::string &value)
{
    // The file is rewritten whole with the new line at its end: appending in place would leave
    // half a line behind on a full disk.
    std::string text;
    if (FileExists(path)) {
        int length = -1;
        const std::unique_ptr<char[]> old(ReadFileToBuffer(path, &length));
        if (!old)
            return false;
        text.assign(old.get(), size_t(length));
    }
    // Keep the new pair off a last line that has no line break of its own.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        text += "\r\n";
    text += LineBreaksToBlanks(name ? name : "") + '\t' + LineBreaksToBlanks(value) + "\r\n";
    return WriteFileAtomically(path, text.data(), qint64(text.size()));
}

int FindNameIndex(const TabTable &table, const std::string &name)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].size() == 2 && table[i][0] == name)
            return int(i);
    }
    return -1;
}

bool SetTabFileValue(const char *path, const char *name, const std::string &value)
{
    TabTable table;
    if (!ReadTabFile(path, &table))
        return AppendTabLine(path, name, value);
    const int index = FindNameIndex(table, name);
    if (index < 0)
        return AppendTabLine(path, name, value);
    table[size_t(index)][1] = value;
    return WriteTabFile(path, table);
}
