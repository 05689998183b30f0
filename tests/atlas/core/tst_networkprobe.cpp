#include "core/NetworkProbe.h"

#include <QtTest>

Q_DECLARE_METATYPE(NetworkProbe::Interface)

namespace {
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
    void systemProbeRuns();
};

void TestNetworkProbe::decides_data()
{
    QTest::addColumn<QList<NetworkProbe::Interface>>("interfaces");
    QTest::addColumn<bool>("connected");
    QTest::newRow("none") << QList<NetworkProbe::Interface>() << false;
    QTest::newRow("loopback only")
        << QList<NetworkProbe::Interface>({make(true, true, {"127.0.0.1"})}) << false;
    QTest::newRow("down") << QList<NetworkProbe::Interface>({make(false, false, {"192.168.1.5"})})
                          << false;
    QTest::newRow("ipv6 only") << QList<NetworkProbe::Interface>(
        {make(true, false, {"fe80::1", "2001:db8::5"})})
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
    qInstallMessageHandler(previous);
    QVERIFY(connected);
    QCOMPARE(captured,
        QStringList({"'connected network' possible address:  \"00:11:22:33:44:55\" -> \"10.1.2.3\"",
            "'connected network' possible address:  \"00:11:22:33:44:55\" -> \"10.1.2.4\""}));
}

void TestNetworkProbe::systemProbeRuns()
{
    // The answer depends on the machine; the probe must run and agree with itself.
    NetworkProbe probe;
    QCOMPARE(probe.probe(), probe.probe());
}

QTEST_GUILESS_MAIN(TestNetworkProbe)
#include "tst_networkprobe.moc"
