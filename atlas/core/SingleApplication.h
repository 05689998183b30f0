#pragma once

#include <QApplication>
#include <QStringList>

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

signals:
    void signalShowUp(const QString &message);

public slots:
    void slotConnectionEstablished();

private:
    bool handOver(QStringList arguments);
    void becomeFirstInstance();

    SingleApplicationPrivate *d;
};
