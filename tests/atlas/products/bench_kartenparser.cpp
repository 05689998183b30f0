// Parses a generated 2,000-map catalogue with the catalogue parser and, for comparison, with a
// plain QDomDocument::setContent of the same bytes. Run: build/tests/bench_kartenparser [rounds]
#include "catalogue/ZRMapManager.h"
#include "products/KartenParser.h"

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

static QByteArray generatedCatalogue()
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tpx><impressum>Verlag</impressum>");
    for (int page = 1; page <= 200; ++page) {
        for (int figure = 1; figure <= 10; ++figure) {
            xml += QStringLiteral(
                "<karte><seite>%1</seite><abbildung>%2</abbildung><titel>Karte %1.%2</titel>"
                "<untertitel>Untertitel</untertitel><hauptthema>Thema %3</hauptthema>"
                "<unterthema>Unterthema %4</unterthema><massstab>5000000</massstab>"
                "<kartenjahr>2020</kartenjahr><projektion>Winkeltreu[Zeilenumbruch]Kegel</"
                "projektion>"
                "<ThemaTKS code=\"%2.0.0\">Gruppe %2</ThemaTKS>"
                "<UnterthemaTKS code=\"%2.1.0\">Untergruppe</UnterthemaTKS>"
                "<stichwort>Wort %1</stichwort><ZRKART_Kartentyp>physisch</ZRKART_Kartentyp>"
                "</karte>")
                       .arg(page)
                       .arg(figure + 10)
                       .arg(page / 10)
                       .arg(page / 2);
        }
    }
    xml += QStringLiteral("</tpx>");
    return xml.toUtf8();
}

int main(int argc, char **argv)
{
    // Runs without a display unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    const QByteArray bytes = generatedCatalogue();
    QTemporaryDir dir;
    const QString path = dir.filePath("zr1_123456.xml");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();

    CatalogueContext context;
    context.productId = "123456";
    context.materialPath = dir.filePath("material");
    context.pageThumbnailFolder = dir.path();

    qint64 parserTotal = 0, domTotal = 0;
    for (int r = 0; r < rounds; ++r) {
        ZRMapManager manager;
        manager.setContext(context);
        QEventLoop loop;
        QObject::connect(
            &manager, &ZRMapManager::signalMapManagerFinished, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        manager.loadCatalogue(path);
        loop.exec();
        parserTotal += timer.nsecsElapsed();
        if (manager.mapKeys().size() != 2000) {
            std::fprintf(stderr, "unexpected map count %d\n", int(manager.mapKeys().size()));
            return 1;
        }

        timer.restart();
        QDomDocument document;
        document.setContent(bytes, true);
        domTotal += timer.nsecsElapsed();
    }
    std::printf("catalogue of 2000 maps, %d bytes, %d rounds\n", int(bytes.size()), rounds);
    std::printf("KartenParser (load to signal): %8.2f ms per round\n", parserTotal / 1e6 / rounds);
    std::printf("QDomDocument::setContent:      %8.2f ms per round\n", domTotal / 1e6 / rounds);
    std::printf("ratio: %.2f\n", double(parserTotal) / double(domTotal));
    return 0;
}
