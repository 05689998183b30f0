// The error output of a program a test starts as a child. It is copied to the test's own error
// output as it comes, where CTest fails the test on Qt's warning about a connection by name to
// a missing slot or signal (cmake/Deliverables.cmake), and kept for the test to read.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>

#include <cstdio>

namespace testtools {

class ChildErrors : public QObject
{
public:
    // Owned by the child, so it goes with it.
    explicit ChildErrors(QProcess &child)
        : QObject(&child)
        , m_child(child)
    {
        m_child.setProcessChannelMode(QProcess::SeparateChannels);
        connect(&m_child, &QProcess::readyReadStandardError, this, [this] { take(); });
    }

    // Everything the child wrote to its error output so far.
    QByteArray text()
    {
        take();
        return m_text;
    }

    // The first line naming a connection by name that found no slot or signal; empty if none.
    QByteArray missingConnection()
    {
        const QByteArray all = text();
        for (const char *warning :
            {"QObject::connect: No such slot", "QObject::connect: No such signal"}) {
            const int at = all.indexOf(warning);
            if (at >= 0)
                return all.mid(at, all.indexOf('\n', at) - at);
        }
        return QByteArray();
    }

private:
    void take()
    {
        const QByteArray more = m_child.readAllStandardError();
        if (more.isEmpty())
            return;
        m_text += more;
        std::fwrite(more.constData(), 1, size_t(more.size()), stderr);
        std::fflush(stderr);
    }

    QProcess &m_child;
    QByteArray m_text;
};

// Watches the child's error output; call before the child starts.
inline ChildErrors *watchErrors(QProcess &child)
{
    return new ChildErrors(child);
}

} // namespace testtools
