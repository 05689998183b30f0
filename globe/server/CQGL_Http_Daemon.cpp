#include "server/CQGL_Http_Daemon.h"

#include "server/ServerSettings.h"

#include <QRegExp>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <locale>
#include <sstream>

const char *const CQGL_Http_Daemon::kVersionLine = "Veltmar Zedore Browser Interface Version 2.0.2";

namespace {

const char kNoContent[] = "HTTP/1.1 204 No Content\n\n";
const char kStatusFormat[]
    = "var zedore=new Object();zedore['STATUS']='OK'; zedore['ZEDOREAPP']='%1'; "
      "zedore['VERSION']='%2';";

QByteArray CommandReply(const QString &line)
{
    return QByteArray("HTTP/1.0 200 Ok\nContent-Type: text/html;\n\n") + line.toUtf8() + '\n';
}

// Reads a number the way a stream extraction does: leading blanks skipped, the longest number
// at the start, 0 when there is none.
double StreamDouble(const QString &text)
{
    std::istringstream in(text.toStdString());
    in.imbue(std::locale::classic());
    double value = 0.0;
    if (!(in >> value))
        return 0.0;
    return value;
}

} // namespace

CQGL_Http_Daemon::CQGL_Http_Daemon(quint16 port, QObject *parent)
    : QTcpServer(parent)
{
    qRegisterMetaType<ELandscape>("ELandscape");
    qRegisterMetaType<CG3D_Position<double>>("CG3D_Position<double>");
    SetIdleTimeout(ServerSettings().mHttpIdleTimeoutMs);
    connect(this, &QTcpServer::acceptError, this, [this] { ResumeLater(this); });
    if (listen(QHostAddress::LocalHost, port)) {
        // The IPv6 loopback on the same port, when the machine has one.
        mServer6 = new QTcpServer(this);
        if (mServer6->listen(QHostAddress::LocalHostIPv6, serverPort())) {
            connect(mServer6, &QTcpServer::newConnection, this, [this] {
                while (QTcpSocket *socket = mServer6->nextPendingConnection()) {
                    socket->setParent(this);
                    AdoptSocket(socket);
                }
            });
            connect(mServer6, &QTcpServer::acceptError, this, [this] { ResumeLater(mServer6); });
        } else {
            delete mServer6;
            mServer6 = nullptr;
        }
    }
    if (parent) {
        connect(this, SIGNAL(SignalLoadKarteExtern(const SAtlasKarte *)), parent,
            SLOT(SlotLoadKarteExtern(const SAtlasKarte *)));
        connect(this, SIGNAL(SignalGotoPosition(CG3D_Position<double>)), parent,
            SLOT(SlotGotoPositionDelayed(CG3D_Position<double>)));
        connect(this, SIGNAL(SignalSetZedoreTextur(ELandscape)), parent,
            SLOT(SlotSetZedoreTextur(ELandscape)));
    }
}

quint16 CQGL_Http_Daemon::BoundPort() const
{
    return isListening() ? serverPort() : 0;
}

void CQGL_Http_Daemon::SetIdleTimeout(int milliseconds)
{
    mIdleTimeoutMs = milliseconds > 0 ? milliseconds : 10000;
}

void CQGL_Http_Daemon::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    AdoptSocket(socket);
}

// Qt's server stops taking connections for good after an accept that fails for want of files.
void CQGL_Http_Daemon::ResumeLater(QTcpServer *server)
{
    QTimer::singleShot(kResumeMs, server, [server] { server->resumeAccepting(); });
}

void CQGL_Http_Daemon::AdoptSocket(QTcpSocket *socket)
{
    // A flood of idle connections must not use up the program's files.
    if (mClients.size() >= kMaxClients)
        DropSocket(mClients.first());
    mClients.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { mClients.removeOne(socket); });
    connect(socket, &QTcpSocket::readyRead, this, &CQGL_Http_Daemon::readClient);
    connect(socket, &QTcpSocket::disconnected, this, &CQGL_Http_Daemon::discardClient);
    // The timer is the socket's child: it goes with the socket, answered or dropped.
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, this, [this, socket] { DropSocket(socket); });
    idle->start(mIdleTimeoutMs);
    // Bytes may have come with the connection already.
    // A queued call has no sender: the socket goes along, and the call goes with the socket.
    if (socket->bytesAvailable() > 0)
        QTimer::singleShot(0, socket, [this, socket] { ReadSocket(socket); });
}

void CQGL_Http_Daemon::readClient()
{
    if (auto *socket = qobject_cast<QTcpSocket *>(sender()))
        ReadSocket(socket);
}

void CQGL_Http_Daemon::ReadSocket(QTcpSocket *socket)
{
    // Already answered through readyRead.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (!socket->canReadLine()) {
        // A line that never ends would grow without limit: drop the connection unanswered.
        if (socket->bytesAvailable() > kMaxLineLength)
            DropSocket(socket);
        return;
    }
    HandleLine(socket, socket->readLine(kMaxLineLength + 1));
}

void CQGL_Http_Daemon::HandleLine(QTcpSocket *socket, QByteArray line)
{
    const int nul = line.indexOf('\0');
    if (nul >= 0)
        line.truncate(nul);
    const QStringList parts = QString::fromLatin1(line).split(QRegExp("[ \r\n][ \r\n]*"));
    if (parts.size() < 2) {
        SendReply(socket, kNoContent);
        return;
    }
    const QStringList pieces = QString::fromUtf8(parts[1].toLatin1()).split('?');
    const QString &path = pieces[0];
    if (pieces.size() >= 2 && path == QLatin1String("/goto")) {
        CG3D_Position<double> position;
        for (const QString &parameter : pieces[1].split('&')) {
            const QStringList kv = parameter.split('=');
            if (kv.size() != 2)
                continue;
            if (kv[0] == QLatin1String("x"))
                position.x = StreamDouble(kv[1]);
            else if (kv[0] == QLatin1String("y"))
                position.y = StreamDouble(kv[1]);
            else if (kv[0] == QLatin1String("z"))
                position.z = StreamDouble(kv[1]);
        }
        emit SignalSetZedoreTextur(ELANDSCAPE_SATELLITE);
        emit SignalGotoPosition(position);
        SendReply(socket, kNoContent);
    } else if (path == QLatin1String("/cmd=version")) {
        SendReply(socket, CommandReply(QString::fromLatin1(kVersionLine)));
    } else if (path == QLatin1String("/cmd=hello")) {
        SendReply(socket, CommandReply(QString::fromLatin1(kStatusFormat).arg("Sphaerix", "4.0")));
    } else {
        SendReply(socket, kNoContent);
    }
}

void CQGL_Http_Daemon::SendReply(QTcpSocket *socket, const QByteArray &bytes)
{
    // One request per connection: later bytes of this one are never read.
    disconnect(socket, &QTcpSocket::readyRead, this, &CQGL_Http_Daemon::readClient);
    socket->write(bytes);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void CQGL_Http_Daemon::DropSocket(QTcpSocket *socket)
{
    mClients.removeOne(socket);
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void CQGL_Http_Daemon::discardClient()
{
    if (QObject *socket = sender())
        socket->deleteLater();
}
