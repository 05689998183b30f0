// The small local HTTP interface of the primary-school mode on port 12550: web pages and
// programs on this machine ask for the interface version and the program's status, or send a
// "/goto" position that switches the globe to its satellite look. Only the first line of each
// request is read; every request gets one fixed answer and the connection ends with it. A
// connection that brings no complete request line within the idle time is closed unanswered,
// and at most kMaxClients are open at once: a further one pushes out the oldest. When an
// accept fails (no file left), the server takes connections again a moment later.
//
// It listens on the loopback addresses only: nothing but local pages and programs may use it.
#pragma once

#include "util/AppTypes.h"

#include <QList>
#include <QMetaType>
#include <QTcpServer>

class QTcpSocket;
struct SAtlasKarte;

class CQGL_Http_Daemon : public QTcpServer
{
    Q_OBJECT
public:
    // Listens on 127.0.0.1 (and ::1 when the machine has it) and connects the signals to the
    // parent's slots of the same names. A port that cannot be bound leaves it silent.
    CQGL_Http_Daemon(quint16 port, QObject *parent);

    // A request line longer than this without its line feed is dropped with its connection.
    static constexpr qint64 kMaxLineLength = 8192;
    // Connections open at once, as the pipe and the single-instance socket allow.
    static const int kMaxClients = 32;
    static const int kResumeMs = 1000;
    static const char *const kVersionLine;

    // The loopback port actually bound (useful with port 0), 0 when not listening.
    quint16 BoundPort() const;
    // Idle time of a connection before it is closed; from the server settings at construction.
    void SetIdleTimeout(int milliseconds);
    int IdleTimeout() const { return mIdleTimeoutMs; }

signals:
    void SignalLoadKarteExtern(const SAtlasKarte *);
    void SignalSetZedoreTextur(ELandscape);
    void SignalGotoPosition(CG3D_Position<double>);

public slots:
    void readClient();
    void discardClient();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void AdoptSocket(QTcpSocket *socket);
    void ReadSocket(QTcpSocket *socket);
    void HandleLine(QTcpSocket *socket, QByteArray line);
    void SendReply(QTcpSocket *socket, const QByteArray &bytes);
    void DropSocket(QTcpSocket *socket);
    void ResumeLater(QTcpServer *server);

    QTcpServer *mServer6 = nullptr;
    QList<QTcpSocket *> mClients; // oldest first
    int mIdleTimeoutMs = 10000;
};

Q_DECLARE_METATYPE(ELandscape)
Q_DECLARE_METATYPE(CG3D_Position<double>)
