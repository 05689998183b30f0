/*
 * Judges connectivity by looking at the local interfaces. probe() copies the flags and addresses
 * Qt reports into plain Interface records, and probeInterfaces() decides over them, so the
 * decision can be run on a made-up list. One candidate address on an interface that is up and no
 * loopback is enough.
 */
#include "core/NetworkProbe.h"

#include <QDebug>
#include <QNetworkInterface>
#include <QStringList>

bool NetworkProbe::probe() const
{
    QList<Interface> interfaces;
    const QList<QNetworkInterface> system = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &ni : system) {
        Interface entry;
        entry.up = ni.flags().testFlag(QNetworkInterface::IsUp);
        entry.loopback = ni.flags().testFlag(QNetworkInterface::IsLoopBack);
        entry.hardwareAddress = ni.hardwareAddress();
        const QList<QNetworkAddressEntry> addresses = ni.addressEntries();
        for (const QNetworkAddressEntry &address : addresses)
            entry.addresses << address.ip();
        interfaces << entry;
    }
    return probeInterfaces(interfaces);
}

// Accepts IPv4 only, without the unspecified address and the local host. A private-network address
// passes; an interface with nothing but IPv6 addresses does not count.
bool NetworkProbe::isCandidate(const QHostAddress &address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol && address.toIPv4Address() != 0
        && address != QHostAddress(QHostAddress::LocalHost) && !address.toString().isEmpty();
}

bool NetworkProbe::probeInterfaces(const QList<Interface> &interfaces)
{
    bool connected = false;
    QStringList seen;
    for (const Interface &ni : interfaces) {
        if (!ni.up || ni.loopback)
            continue;
        for (const QHostAddress &address : ni.addresses) {
            if (!isCandidate(address))
                continue;
            connected = true;
            const QString text = address.toString();
            // The loop runs on after the first hit so that each distinct address is logged once;
            // repeats change nothing in the result.
            if (!seen.contains(text)) {
                seen << text;
                qDebug() << "'connected network' possible address: " << ni.hardwareAddress << "->"
                         << text;
            }
        }
    }
    return connected;
}
