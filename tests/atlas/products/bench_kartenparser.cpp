// Parses a generated 2,000-map catalogue with the catalogue parser and, for comparison, with a
// plain QDomDocument::setContent of the same bytes, the document freed again, as the anchor;
// then the guarded DOM parse the readers of outside XML use (setXmlContent) against that anchor.
// Run: build/tests/bench_kartenparser [rounds]
#include "BenchTools.h"
#include "catalogue/ZRMapManager.h"
#include "core/XmlContent.h"
#include "products/KartenParser.h"

#include <QApplication>
#include <QDomDocument>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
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
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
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

    // From the load call to the finished signal: the parse runs in the parser's worker thread,
    // whose CPU time the process time includes.
    // One manager for every round, as the program keeps one: its parser thread serves each load.
    ZRMapManager manager;
    manager.setContext(context);
    auto load = [&] {
        QEventLoop loop;
        QObject::connect(
            &manager, &ZRMapManager::signalMapManagerFinished, &loop, &QEventLoop::quit);
        const double start = benchtools::cpuSeconds();
        manager.loadCatalogue(path);
        loop.exec();
        const double spent = benchtools::cpuSeconds() - start;
        QObject::disconnect(&manager, &ZRMapManager::signalMapManagerFinished, &loop, nullptr);
        if (manager.mapKeys().size() != 2000) {
            std::fprintf(stderr, "unexpected map count %d\n", int(manager.mapKeys().size()));
            std::exit(1);
        }
        return spent;
    };
    // The same bytes into a DOM document, freed again.
    auto dom = [&] {
        return benchtools::timed([&] {
            QDomDocument document;
            if (!document.setContent(bytes, true))
                std::exit(1);
        });
    };
    std::printf("catalogue of 2000 maps, %d bytes; CPU time, medians of %d rounds after 2 warm-up "
                "rounds\n",
        int(bytes.size()), rounds);
    const benchtools::SPairTimes t = benchtools::interleave(rounds, 2, load, dom);
    benchtools::report(
        "KartenParser, load to signalMapManagerFinished", "QDomDocument parse+free", t);
    auto guarded = [&] {
        return benchtools::timed([&] {
            QDomDocument document;
            if (!setXmlContent(document, bytes, true))
                std::exit(1);
        });
    };
    benchtools::report("setXmlContent parse+free", "QDomDocument parse+free",
        benchtools::interleave(rounds, 2, guarded, dom));
    return 0;
}
