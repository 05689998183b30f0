// Linked into every program test: a connection made by name to a slot or signal that does not
// exist only prints a warning and the feature silently does nothing. Here it ends the process,
// so the test (or the parent test whose child program hit it) fails. While QtTest runs its
// test functions its own handler takes the messages; CTest then fails the test on the same
// text in the output.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previous = nullptr;

void failOnMissingConnection(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("QObject::connect: No such slot"))
        || text.startsWith(QLatin1String("QObject::connect: No such signal"))) {
        std::fprintf(stderr, "FAIL: %s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        std::abort();
    }
    if (previous)
        previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

const bool installed = [] {
    previous = qInstallMessageHandler(failOnMissingConnection);
    return true;
}();

} // namespace
