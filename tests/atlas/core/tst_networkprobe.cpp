/*
 * Checks how NetworkProbe decides whether there is a usable network. Hand-built interface lists go
 * straight into probeInterfaces, which makes the decision and its log output testable without real
 * adapters. The last test compares probe() on the running system with what the ip tool reports.
 */
#include "core/NetworkProbe.h"

#include <QProcess>
#include <QtTest>

// Lets a list of interfaces serve as a test data column, since Qt builds the list's metatype from
// that of its element.
Q_DECLARE_METATYPE(NetworkProbe::Interface)

namespace {
// Lives at file scope because a Qt message handler is a plain function and cannot carry state.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    captured << text;
}
} // namespace

class TestNetworkProbe : public QObject
{
    Q_OBJECT

private:
    static NetworkProbe::Interface make(bool up, bool loopback, const QStringList &addresses)
    {
        NetworkProbe::Interface ni;
        ni.up = up;
        ni.loopback = loopback;
        ni.hardwareAddress = "00:11:22:33:44:55";
        for (const QString &a : addresses)
            ni.addresses << QHostAddress(a);
        return ni;
    }

private slots:
    void decides_data();
    void decides();
    void logsEachAddressOnce();
    void systemProbeAgreesWithIp();
};

void TestNetworkProbe::decides_data()
{
    QTest::addColumn<QList<NetworkProbe::Interface>>("interfaces");
    QTest::addColumn<bool>("connected");
    QTest::newRow("none") << QList<NetworkProbe::Interface>() << false;
    QTest::newRow("loopback only")
        << QList<NetworkProbe::Interface>({make(true, true, {"127.0.0.1", "127.0.1.1"})}) << false;
    QTest::newRow("down") << QList<NetworkProbe::Interface>({make(false, false, {"192.168.1.5"})})
                          << false;
    QTest::newRow("ipv6 only") << QList<NetworkProbe::Interface>(
        {make(true, false, {"fe80::1", "2001:db8::5", "::ffff:192.168.1.7"})})
                               << false;
    QTest::newRow("zero and localhost")
        << QList<NetworkProbe::Interface>({make(true, false, {"0.0.0.0", "127.0.0.1"})}) << false;
    QTest::newRow("self-assigned")
        << QList<NetworkProbe::Interface>({make(true, false, {"169.254.3.4"})}) << true;
    QTest::newRow("second interface") << QList<NetworkProbe::Interface>(
        {make(false, false, {"10.0.0.2"}), make(true, false, {"10.0.0.3"})})
                                      << true;
}

void TestNetworkProbe::decides()
{
    QFETCH(QList<NetworkProbe::Interface>, interfaces);
    QFETCH(bool, connected);
    QCOMPARE(NetworkProbe::probeInterfaces(interfaces), connected);
}

void TestNetworkProbe::logsEachAddressOnce()
{
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    const bool connected = NetworkProbe::probeInterfaces(
        {make(true, false, {"10.1.2.3"}), make(true, false, {"10.1.2.3", "10.1.2.4"})});
    // Restored before the checks, because a failing check returns at once and would leave the
    // handler installed.
    qInstallMessageHandler(previous);
    QVERIFY(connected);
    QCOMPARE(captured,
        QStringList({"'connected network' possible address:  \"00:11:22:33:44:55\" -> \"10.1.2.3\"",
            "'connected network' possible address:  \"00:11:22:33:44:55\" -> \"10.1.2.4\""}));
}

void TestNetworkProbe::systemProbeAgreesWithIp()
{
    // The system's list as the ip tool reports it: IPv4 addresses of interfaces that are up
    // with a link (an adapter without cable counts as down, as in Qt's list) and are no
    // loopback, other than 0.0.0.0 and 127.0.0.1.
    const auto run = [](const QStringList &arguments) {
        QProcess ip;
        ip.start(QStringLiteral("ip"), arguments);
        // A missing tool makes waitForFinished return false, so it gives the same empty list as a
        // failed call.
        if (!ip.waitForFinished(30000) || ip.exitStatus() != QProcess::NormalExit
            || ip.exitCode() != 0)
            return QStringList();
        return QString::fromLocal8Bit(ip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };
    const QStringList links = run({"-o", "link", "show", "up"});
    if (links.isEmpty())
        QSKIP("the ip tool does not list the interfaces here");
    QStringList usable;
    for (const QString &line : links) {
        // For "2: veth0@if5: <BROADCAST,UP,LOWER_UP> mtu", field 1 is the name and field 2 the
        // flags. The name is cut to "veth0" to match the address listing below, and the angle
        // brackets are stripped before the flags are split.
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        if (fields.size() < 3)
            continue;
        const QStringList flags = fields.at(2).mid(1).chopped(1).split(',');
        if (flags.contains(QLatin1String("LOWER_UP")) && !flags.contains(QLatin1String("LOOPBACK")))
            usable << fields.at(1).section('@', 0, 0).remove(':');
    }
    bool expected = false;
    for (const QString &line : run({"-o", "-4", "addr", "show", "up"})) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        if (fields.size() < 4 || fields.at(2) != QLatin1String("inet")
            || !usable.contains(fields.at(1)))
            continue;
        const QString address = fields.at(3).section('/', 0, 0);
        if (address != QLatin1String("0.0.0.0") && address != QLatin1String("127.0.0.1"))
            expected = true;
    }
    QCOMPARE(NetworkProbe().probe(), expected);
}

QTEST_GUILESS_MAIN(TestNetworkProbe)
#include "tst_networkprobe.moc"
