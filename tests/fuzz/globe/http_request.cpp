// Request bytes as a local client sends them to the HTTP interface, answered through a real
// loopback connection.
#include "FuzzSupport.h"
#include "server/CQGL_Http_Daemon.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No parent: the signals go nowhere, the parsing and the replies are what is read.
    static CQGL_Http_Daemon daemon(0, nullptr);
    if (!daemon.BoundPort())
        return 0;
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, daemon.BoundPort());
    if (!client.waitForConnected(1000))
        return 0;
    client.write(reinterpret_cast<const char *>(data), qint64(size));
    client.flush();
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < 30 && client.state() == QAbstractSocket::ConnectedState) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        client.waitForReadyRead(1);
        client.readAll();
    }
    client.abort();
    QCoreApplication::processEvents();
    return 0;
}
