/*
 * Looks the codec up on the first call and returns that same pointer afterwards.
 */
#include "util/AnsiText.h"

#include <QTextCodec>

QTextCodec *AnsiCodec()
{
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    return codec;
}
