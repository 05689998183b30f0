// The small map catalogue of the harnesses that read view state: a plain map and a blend group,
// registered as the current catalogue, with a material folder below the input folder.
#pragma once

#include "FuzzSupport.h"
#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "core/Messages.h"
#include "core/Settings.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace fuzz {

namespace detail {

inline QString karte(const QString &id, const QString &page, const QString &blend)
{
    return QStringLiteral("<karte><ZRKART_ID>%1</ZRKART_ID><titel>Karte %2</titel>"
                          "<seite>%2</seite><abbildung>01</abbildung>%3</karte>")
        .arg(id, page, blend);
}

inline QString blendGroup(int position)
{
    QString out;
    for (const char *kind : {"ueberblendbar", "vertikal", "horizontal"})
        out += QStringLiteral("<ueberblendgruppe><anzahl>3</anzahl><typ>%1</typ>"
                              "<position>%2</position></ueberblendgruppe>")
                   .arg(QLatin1String(kind))
                   .arg(position);
    return out;
}

// Answers every message at once (No to questions), so a reader's complaint does not block.
class SilentBox : public Messages::Box
{
public:
    int information(
        QWidget *, const QString &, const QString &, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Ok;
    }
    int question(QWidget *, const QString &, const QString &, QMessageBox::StandardButtons) override
    {
        return QMessageBox::No;
    }
    int critical(QWidget *, const QString &, const QString &, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Ok;
    }
    int warning(QWidget *, const QString &, const QString &, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Ok;
    }
    int plain(QWidget *, const QString &, const QString &, QMessageBox::StandardButtons) override
    {
        return QMessageBox::Ok;
    }
};

} // namespace detail

// Messages of the program's readers go to a box that answers at once.
inline void installSilentMessages()
{
    Messages::install(
        [] {
            static detail::SilentBox box;
            return static_cast<Messages::Box *>(&box);
        },
        [] { return std::unique_ptr<Messages::Box>(new detail::SilentBox); });
}

// A catalogue of one plain map (900100_020_01_01) and a blend group of three members
// (900100_030_01_01 to _03); the maps have no material, so nothing is drawn. Returns the
// material folder.
inline QString loadCatalogue()
{
    const QString folder = QString::fromStdString(inputFolder()) + "/catalogue";
    QDir().mkpath(folder + "/Material");
    Settings::setSettingsFilePath(folder + "/kartovia.conf");
    QString maps
        = detail::karte(QStringLiteral("900100_020_01_01"), QStringLiteral("20"), QString());
    for (int i = 1; i <= 3; ++i)
        maps += detail::karte(QStringLiteral("900100_030_01_0%1").arg(i), QStringLiteral("30"),
            detail::blendGroup(i));
    const QString path = folder + "/zr1_900100.xml";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(("<?xml version=\"1.0\"?><tpx>" + maps + "</tpx>").toUtf8());
    file.close();
    static ZRMapManager catalogue;
    CatalogueContext context;
    context.productId = QStringLiteral("900100");
    context.materialPath = folder + "/Material";
    catalogue.setContext(context);
    QEventLoop loop;
    QObject::connect(&catalogue, &ZRMapManager::signalMapManagerFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    catalogue.loadCatalogue(path);
    if (!catalogue.contains(QStringLiteral("900100_030_01_01")))
        loop.exec();
    if (!catalogue.contains(QStringLiteral("900100_030_01_01")))
        std::abort();
    ZRMapManager::setCurrent(&catalogue);
    return context.materialPath;
}

} // namespace fuzz
