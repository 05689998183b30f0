#include "util/TabFile.h"

#include "util/CFileIO.h"

#include <QFile>
#include <QSaveFile>

#include <fstream>

namespace {

// A line break inside a name or value would add a pair of its own at the next read.
std::string oneLine(const std::string &text)
{
    std::string out = text;
    for (char &c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

bool endsWithoutLineBreak(const char *path)
{
    std::ifstream in(path, std::ios_base::binary | std::ios_base::ate);
    if (!in.is_open() || in.tellg() <= 0)
        return false;
    in.seekg(-1, std::ios_base::end);
    char last = 0;
    in.get(last);
    return last != '\n' && last != '\r';
}

} // namespace

bool GetTabFileValue(const char *path, const char *name, std::string *value)
{
    CFileIO file;
    if (!file.OpenFileRead(path, std::ios_base::binary))
        return false;
    bool found = false;
    std::vector<std::string> fields;
    for (;;) {
        const bool more = file.ReadStringVector(&fields, '\t');
        if (!more && !IsUnterminatedLastLine(fields))
            break;
        if (fields.size() == 2 && fields[0] == name) {
            *value = fields[1];
            found = true;
            break;
        }
        if (!more)
            break;
    }
    file.CloseFile();
    return found;
}

bool ReadTabFile(const char *path, TabTable *table)
{
    CFileIO file;
    if (!file.OpenFileRead(path, std::ios_base::binary))
        return false;
    std::vector<std::string> fields;
    for (;;) {
        const bool more = file.ReadStringVector(&fields, '\t');
        if (!more && !IsUnterminatedLastLine(fields))
            break;
        table->push_back(fields);
        if (!more)
            break;
    }
    file.CloseFile();
    return true;
}

void WriteTabFile(const char *path, const TabTable &table)
{
    std::string text;
    for (const auto &row : table) {
        if (row.size() != 2)
            continue;
        text += oneLine(row[0]) + "\t" + oneLine(row[1]) + "\r\n";
    }
    QSaveFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(text.data(), qint64(text.size()));
    file.commit();
}

void AppendTabLine(const char *path, const char *name, const std::string &value)
{
    // Keep the new pair off a last line that has no line break of its own.
    const bool needBreak = endsWithoutLineBreak(path);
    std::ofstream out(path, std::ios_base::out | std::ios_base::app | std::ios_base::binary);
    if (!out.is_open())
        return;
    if (needBreak)
        out << "\r\n";
    out << oneLine(name) << '\t' << oneLine(value) << "\r\n";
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
    if (!ReadTabFile(path, &table)) {
        AppendTabLine(path, name, value);
        return true;
    }
    const int index = FindNameIndex(table, name);
    if (index < 0) {
        AppendTabLine(path, name, value);
        return true;
    }
    table[size_t(index)][1] = value;
    WriteTabFile(path, table);
    return true;
}
