#pragma once

#include <QApplication>
#include <QStringList>

class QLocalSocket;
class SingleApplicationPrivate;

// One instance per user logon: the first start claims the key and listens on a local server;
// a second start hands its scene file to the first and ends inside the constructor.
class SingleApplication : public QApplication
{
    Q_OBJECT
public:
    SingleApplication(const QStringList &arguments, int &argc, char **argv);
    ~SingleApplication() override;

    static QString argumentValue(const QStringList &arguments, const QString &key);

    // The key with every character outside word characters, "-", "." and blanks removed.
    static QString key();
    // Name of the local server: per user, in the user's private runtime folder when there is
    // one, so other users can neither listen under it nor connect to it.
    static QString serverName();
    // A handed-over message longer than this is not read.
    enum { MaxMessageBytes = 64 * 1024 };
    // A connection that has not brought its whole message by then is dropped.
    enum { HandOverTimeoutMs = 3000 };
    // How often the first instance checks that its server still listens.
    enum { ServerWatchMs = 500 };
    // The byte with which the first instance confirms a message it has taken.
    enum { HandOverAck = 0x06 };
    // How long a second start tries to hand over before it gives up with an error.
    enum { HandOverWaitMs = 30000 };

    // Reads the hand-over message from the bytes a connection has brought so far: a 32-bit
    // big-endian byte count, then that many bytes of UTF-16 (big-endian), as QDataStream
    // writes a QString. Incomplete while more may come; Refused for a count that is odd or
    // above MaxMessageBytes. A null string (count 0xFFFFFFFF) is the empty message.
    enum HandOverState { HandOverIncomplete, HandOverComplete, HandOverRefused };
    static HandOverState readHandOver(const QByteArray &bytes, QString *message);

signals:
    void signalShowUp(const QString &message);

public slots:
    void slotConnectionEstablished();
    // Hands on the requests that waited for a receiver of signalShowUp.
    void deliverPendingShowUps();

private slots:
    void slotDeliverShowUps();
    void slotWatchServer();

private:
    enum HandOverResult { NoInstance, HandedOver, NotTaken };
    HandOverResult handOver(QStringList arguments);
    void becomeFirstInstance();
    void readConnection(QLocalSocket *socket);
    void closeConnection(QLocalSocket *socket, const QString &message);

    SingleApplicationPrivate *d;
};
