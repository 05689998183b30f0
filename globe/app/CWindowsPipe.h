// One-record-per-connection pipe server and its sending side. Stands in for the Win32 named
// pipe: on Linux the pipe is a local socket in the user's runtime folder, open to the user
// only, and the server runs on its own QThread. Connections are served side by side, so one
// that sends nothing holds up no other; it is dropped after a short while, as is one that
// leaves before its record is whole, and a flood of them pushes out the oldest. A server that
// stops after a failed accept (no file left for the connection) listens again.
//
// Record (integers little-endian), one per connection:
//   offset 0  int32  type: 2 data, 3 end (the server ends after it)
//   offset 4  int32  payload size in bytes (at most kPipePayloadMax)
//   offset 8  ...    payload
#pragma once

#include <QByteArray>
#include <QList>
#include <QThread>

#include <atomic>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QSemaphore;

enum EPipeMessage { EPIPE_DATA = 2, EPIPE_END = 3 };

// The senders write texts of under 1024 characters with their terminating NUL.
constexpr int kPipePayloadMax = 1024;

struct SPipeRecord
{
    int mType = 0;
    int mSize = 0;
    QByteArray mPayload; // exactly mSize bytes
};

// What the bytes a connection has brought so far amount to: a whole record (the header and as
// many payload bytes as it announces), not yet one, or one announcing more than
// kPipePayloadMax bytes, which is refused.
enum EPipeRead { EPIPEREAD_INCOMPLETE, EPIPEREAD_RECORD, EPIPEREAD_REFUSED };
EPipeRead ParsePipeRecord(const QByteArray &received, SPipeRecord *out);

class CWindowsPipe : public QThread
{
    Q_OBJECT

public:
    explicit CWindowsPipe(QObject *parent = nullptr);
    // Stops serving and removes the socket.
    ~CWindowsPipe() override;

    // The socket of a pipe name: the user's runtime folder + "/" + name.
    static QString PipePath(const QString &name);
    // Creates the socket and starts serving; false when it cannot be created (another
    // program serves that name, or the folder is not writable).
    bool CreateServer(const QString &name);
    void StopServer();

    // Connects, writes one record and closes; false when no server answers in time.
    static bool SendToPipe(
        int type, const QString &path, const char *payload, int size, int timeoutMs);
    static bool SendData(const QString &path, const char *payload, int size, int timeoutMs);
    static bool SendEnd(const QString &path);
    // Queues a text for this object's sender thread, which sends it with its NUL (type 2) and
    // retries every 500 ms, at most 120 times. A text of 1024 characters or more is ignored. A
    // text still being sent is cancelled. Returns once the sender has taken the text.
    void PostToPipe(const QString &path, const QByteArray &text);

    // A connection gets this long to deliver its record.
    static const int kRecordTimeoutMs = 2000;
    // Connections served at once.
    static const int kMaxClients = 32;
    // How often a server that has stopped tries to listen again.
    static const int kRelistenMs = 1000;

protected:
    void run() override;
    // A received record with a payload; runs on the server thread.
    virtual void OnMessage(const SPipeRecord &record);

private:
    void acceptClients(QLocalServer &server);
    void listenAgain(QLocalServer &server);
    void serveClients();
    void dropClient(QLocalSocket *socket);

    struct SSender;
    std::unique_ptr<SSender> mSender;
    QString mPath;
    QSemaphore *mListening = nullptr;
    std::atomic<bool> mListenResult {false};
    // Server thread only.
    QList<QLocalSocket *> mClients; // oldest first
    bool mServing = false;
    bool mServeAgain = false;
};
