#include "util/TabFile.h"

#include "util/CFileIO.h"
#include "util/StringUtil.h"

#include <QFile>
#include <QSaveFile>

#include <fstream>

namespace {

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

bool ForEachTabLine(
    const char *path, const std::function<bool(const std::vector<std::string> &)> &visit)
{
    CFileIO file;
    if (!file.OpenFileRead(path, std::ios_base::binary))
        return false;
    std::vector<std::string> fields;
    for (;;) {
        const bool more = file.ReadStringVector(&fields, '\t');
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

void WriteTabFile(const char *path, const TabTable &table)
{
    std::string text;
    for (const auto &row : table) {
        if (row.size() != 2)
            continue;
        text += LineBreaksToBlanks(row[0]) + "\t" + LineBreaksToBlanks(row[1]) + "\r\n";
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
    out << LineBreaksToBlanks(name) << '\t' << LineBreaksToBlanks(value) << "\r\n";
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
