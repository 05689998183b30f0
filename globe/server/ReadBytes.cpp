/*
 * Reads an exact number of bytes into a new zero-terminated array, freeing it again when the read
 * falls short.
 */
#include "server/ReadBytes.h"

#include <QIODevice>

#include <cstddef>

char *ReadTerminatedBytes(QIODevice &device, int count)
{
    if (count < 0)
        return nullptr;
    char *buffer = new char[size_t(count) + 1];
    if (device.read(buffer, count) != count) {
        delete[] buffer;
        return nullptr;
    }
    buffer[count] = 0;
    return buffer;
}
