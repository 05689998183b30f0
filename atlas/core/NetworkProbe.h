#ifndef NETWORKPROBE_H
#define NETWORKPROBE_H

#include <QHostAddress>
#include <QList>
#include <QString>

// Tells from the network interfaces alone, sending nothing, whether a usable connection
// may exist.
class NetworkProbe
{
public:
    // What the probe needs of one interface.
    struct Interface
    {
        bool up = false;
        bool loopback = false;
        QString hardwareAddress;
        QList<QHostAddress> addresses;
    };

    bool probe() const;

    // The decision over a given interface list; probe() passes the system's.
    static bool probeInterfaces(const QList<Interface> &interfaces);
    static bool isCandidate(const QHostAddress &address);
};

#endif // NETWORKPROBE_H
