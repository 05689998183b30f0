// Archive files for the legend tests, written from the byte layout: a 104-byte header with the
// record count at 92, 28-byte directory entries each followed by its name, then the data.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtEndian>

namespace archivetest {

inline QByteArray archive(const QList<QPair<QByteArray, QByteArray>> &records)
{
    QByteArray header(104, '\0');
    qToLittleEndian<quint32>(quint32(records.size()), header.data() + 92);
    int dirSize = 0;
    for (const auto &r : records)
        dirSize += 28 + r.first.size() + 1;
    QByteArray dir;
    QByteArray data;
    for (const auto &r : records) {
        QByteArray e(28, '\0');
        qToLittleEndian<quint16>(quint16(28 + r.first.size() + 1), e.data() + 4);
        qToLittleEndian<quint32>(quint32(104 + dirSize + data.size()), e.data() + 8);
        qToLittleEndian<quint32>(quint32(r.second.size()), e.data() + 16);
        dir += e + r.first + '\0';
        data += r.second;
    }
    return header + dir + data;
}

} // namespace archivetest
