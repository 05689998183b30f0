// One running instance per user, and the hand-over of a second start's argument to it. On
// Linux a local socket in the user's runtime folder (open to the user only) stands in for the
// named mutex and the posted window message: the first instance listens on it, a second start
// finds it there, sends its first argument as one line and ends. Only peers of the same user
// are heard or sent to, a message is bounded, and so are the time a peer may take and the
// number of peers at once. The second start's side uses plain sockets: it runs before any
// application object exists.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class QLocalServer;
class QLocalSocket;

class CInstanceHandOver : public QObject
{
    Q_OBJECT
public:
    static const int kMaxMessage = 4096;
    // A peer that has not brought its line by then is dropped.
    static const int kIdleMs = 3000;
    // Peers served at once; a further one pushes out the one that has waited longest.
    static const int kMaxClients = 32;

    explicit CInstanceHandOver(QObject *parent = nullptr);
    ~CInstanceHandOver() override;

    // The socket's path for this user: in the runtime folder, or (without a usable one) a
    // name in the temporary folder. A test may pass its own.
    static QString DefaultName();
    // True when another instance answers under the name; otherwise this one starts listening
    // there. A failed listen leaves the instance unreachable, nothing more. A server that
    // stops after an error (no file left for one more connection) listens again.
    bool OtherInstanceRunning(const QString &name);
    // A connection to the instance listening under the name, -1 when none answers in time or
    // when the listener runs as another user (then *foreign is set). Needs no application
    // object.
    static int ConnectToInstance(const QString &name, bool *foreign = nullptr);
    // Whether the argument fits in one message: no LF, shorter than kMaxMessage bytes.
    static bool FitsMessage(const QByteArray &argument);
    // Sends the argument as one line over a connection of ConnectToInstance and closes it;
    // false when it does not fit, the peer runs as another user or it was not sent.
    static bool SendOn(int connection, const QByteArray &argument);

    // What the bytes a peer has sent so far amount to: one line ending in LF, of at most
    // kMaxMessage bytes with the LF, is the argument (without the LF).
    enum EMessage { EMESSAGE_INCOMPLETE, EMESSAGE_ARGUMENT, EMESSAGE_REFUSED };
    static EMessage ParseMessage(const QByteArray &received, QByteArray *argument);

signals:
    void ArgumentReceived(const QByteArray &argument);

private:
    void acceptConnection();
    void readClient(QLocalSocket *socket);
    void dropClient(QLocalSocket *socket);
    void listenAgain();

    QLocalServer *mServer = nullptr;
    QString mName;
    QList<QLocalSocket *> mClients; // oldest first
};
