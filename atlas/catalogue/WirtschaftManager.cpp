/*
 * Loads symbol groups from an XML file and their pictures from a container file, shows them on
 * menu pages and turns the picked one into a stamp for the drawing controller. loadSignatures goes
 * from parsing to filled pages; a click then reaches slotShowLargeLegendeItem, which keeps the
 * picture and its anchor, scales it through slotItemSize and switches to stamp mode. Legend
 * readers, kept by page number, are loaded by loadPageLegende and put on the pages by
 * slotShowLegendeItem. Pages are given addresses of entry lists owned here, so those lists must
 * outlive their use there.
 */
#include "catalogue/WirtschaftManager.h"

#include "annotation/BildItem2.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/LegendePage.h"
#include "catalogue/LegendeReader.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "core/AppContext.h"
#include "core/Language.h"
#include "core/ProduktContext.h"
#include "core/XmlContent.h"
#include "drawing/PaintItemManager.h"
#include "imagelib/PictureLimit.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QBuffer>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

constexpr int StampMode = 16;
// The group with this name gets no page of its own, and its pictures are not trimmed.
const QString Items = QStringLiteral("Items");

PaintItemManager *wirtschaftController()
{
    auto *a = AppContext::instance();
    ZRViewObject *view = a && a->produkt() ? a->produkt()->viewControl()->activeView() : nullptr;
    return view ? view->drawingController() : nullptr;
}

// Creates the menu when it does not exist yet.
WirtschaftTabMenu *menu()
{
    MainWindowHost *window = AppContext::currentMainWindow();
    return window ? window->wirtschaftTabMenu() : nullptr;
}

// A decimal integer or the fallback.
qint64 decimal(const QDomElement &element, qint64 fallback)
{
    bool ok = false;
    const qint64 value = element.text().trimmed().toLongLong(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

WirtschaftManager::WirtschaftManager(QObject *parent)
    : QObject(parent)
{
}

// m_allGroups owns the groups of earlier loads as well; m_groups refers just to those of the
// latest one, so nothing is deleted through it.
WirtschaftManager::~WirtschaftManager()
{
    delete m_pictureItem;
    qDeleteAll(m_pageLegends);
    for (SignatureGroup *group : qAsConst(m_allGroups)) {
        qDeleteAll(group->entries);
        delete group;
    }
}

QString WirtschaftManager::titleTagForLanguage()
{
    return currentLanguage() == QLatin1String("de") ? QStringLiteral("titel")
                                                    : QStringLiteral("titel-en");
}

// The page is looked up by a name built from its number, "page_item0" for 0. The result is null
// without a main window or when no such page exists.
LegendePage *WirtschaftManager::page(int number) const
{
    MainWindowHost *window = AppContext::currentMainWindow();
    return window ? qobject_cast<LegendePage *>(
               window->economyMenuChild(QStringLiteral("page_item%1").arg(number)))
                  : nullptr;
}

// Called from initialize and again for pages added by fillPages; the unique connection keeps a
// repeated call from making one click count twice.
void WirtschaftManager::configurePage(LegendePage *p)
{
    if (!p)
        return;
    p->connectRows = true;
    p->setPictureBase(30 * MyUI::scale());
    p->setFooterVisible(false);
    connect(p, &LegendePage::signalClicked, this, &WirtschaftManager::slotShowLargeLegendeItem,
        Qt::UniqueConnection);
}

void WirtschaftManager::initialize()
{
    // The connection creates the menu; made first, so the form's three pages exist to be
    // configured (looked up afterwards they would stay unconfigured and pick no symbol).
    if (WirtschaftTabMenu *m = menu())
        connect(m, &WirtschaftTabMenu::signalItemSize, this, &WirtschaftManager::slotItemSize,
            Qt::UniqueConnection);
    for (int i = 0; i < 3; ++i)
        configurePage(page(i));
}

// Appends one offset for each entry, so position k in offsets belongs to the entry at position k
// over all groups. A missing or unreadable offset becomes 0, which loadSignatures refuses as a
// picture start.
void WirtschaftManager::parseGroup(
    const QDomElement &group, QList<PsdLayerInfoQt *> &entries, QList<qint64> &offsets)
{
    if (group.tagName() != QLatin1String("gruppe"))
        return;
    bool first = true;
    for (QDomNode node = group.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull() || element.tagName() != QLatin1String("signatur"))
            continue;
        auto *entry = new PsdLayerInfoQt;
        entry->level0 = true;
        entry->firstHeading = first;
        first = false;
        entry->text = element.firstChildElement(m_titleTag).text();
        offsets.append(decimal(element.firstChildElement(QStringLiteral("offset")), 0));
        const QDomElement code = element.firstChildElement(QStringLiteral("sigcode"));
        if (!code.isNull())
            entry->signatureCode = int(decimal(code, 0));
        entries.append(entry);
    }
}

// Cuts the transparent border away and gives the place of the old centre as fractions of the cut
// picture, x from its left edge and y from its bottom. In a 101 by 101 picture the centre is 50;
// visible pixels from x 40 to 59 and y 41 to 70 give 10/20 = 0.5 and 20/30 = 0.67.
QImage WirtschaftManager::trimPicture(const QImage &picture, double *anchorX, double *anchorY)
{
    *anchorX = 0.0;
    *anchorY = 0.0;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int minX = image.width();
    int maxX = -1;
    int minY = image.height();
    int maxY = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            minX = qMin(minX, x);
            maxX = qMax(maxX, x);
            minY = qMin(minY, y);
            maxY = qMax(maxY, y);
        }
    }
    if (maxX < 0)
        return QImage();
    const int cx = (image.width() - 1) / 2;
    const int cy = (image.height() - 1) / 2;
    if (cx - minX > 0 || maxY - cy > 0) {
        *anchorX = double(cx - minX) / double(maxX - minX + 1);
        *anchorY = double(maxY - cy) / double(maxY - minY + 1);
    }
    return image.copy(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

void WirtschaftManager::loadSignatures(const QString &signatureFile, const QString &containerFile)
{
    QFile file(signatureFile);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QDomDocument document;
    if (!setXmlContent(document, &file, false)) {
        file.close();
        return;
    }
    m_titleTag = titleTagForLanguage();
    // The old groups are not deleted here: pages may still hold the addresses of their entry
    // lists, and m_allGroups keeps them until the destructor.
    m_groups.clear();
    QList<qint64> offsets;
    const QDomElement root = document.documentElement();
    if (root.tagName() == QLatin1String("signaturen")) {
        int n = 0;
        for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
            const QDomElement element = node.toElement();
            if (element.isNull() || element.tagName() != QLatin1String("gruppe"))
                continue;
            auto *group = new SignatureGroup;
            group->name = element.firstChildElement(m_titleTag).text();
            parseGroup(element, group->entries, offsets);
            m_groups.insert(n++, group);
            m_allGroups.append(group);
        }
    }
    file.close();

    QFile container(containerFile);
    if (!container.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = container.readAll();
    container.close();
    const qint64 size = bytes.size();
    // Counts entries across the groups, so the groups must come up in the order in which they were
    // parsed.
    int k = 0;
    for (SignatureGroup *group : qAsConst(m_groups)) {
        group->refWidth = -1;
        group->refHeight = -1;
        for (PsdLayerInfoQt *entry : qAsConst(group->entries)) {
            // A picture ends where the next one starts, the last at the end of the file: offsets 8
            // and 500 in a file of 900 bytes give 8 to 500 and 500 to 900.
            const qint64 start = offsets.value(k);
            const qint64 end = k + 1 < offsets.size() ? offsets.at(k + 1) : size;
            ++k;
            // Pictures follow each other after the 8-byte head; an offset that is out of the
            // file or does not ascend names no picture.
            QImage picture;
            if (start >= 8 && start < end && end <= size) {
                // part shares the memory of bytes without a copy, so the picture has to be decoded
                // while bytes is alive.
                QByteArray part
                    = QByteArray::fromRawData(bytes.constData() + start, int(end - start));
                QBuffer buffer(&part);
                PictureLimit::readImage(&buffer, &picture);
            }
            if (group->name != Items) {
                picture = trimPicture(picture, &entry->x, &entry->y);
            }
            entry->picture = QPixmap::fromImage(picture);
            if (picture.width() > group->refWidth || picture.height() > group->refHeight) {
                group->refWidth = picture.width();
                group->refHeight = picture.height();
            }
        }
    }

    const double s = MyUI::scale();
    const double k35 = 70 * MyUI::halfScale();
    for (SignatureGroup *group : qAsConst(m_groups)) {
        // With k35 at 35, a reference width of 200 gives a cell of 70; at scale 1 the canvas is
        // then 82 wide, leaving 6 at either side.
        const int cellWidth = int(group->refWidth / 100.0 * k35);
        const int cellHeight = int(group->refHeight / 100.0 * k35);
        for (PsdLayerInfoQt *entry : qAsConst(group->entries)) {
            const QSize target(int(float(entry->picture.width() / 100.0 * k35)),
                int(float(entry->picture.height() / 100.0 * k35)));
            // The lower bound of 1 keeps the canvas from being null. An entry without a picture
            // still gets a transparent one, so the cells of a group match in size.
            QPixmap canvas(qMax(1, int(12 * s + cellWidth)), qMax(1, int(12 * s + cellHeight)));
            canvas.fill(Qt::transparent);
            if (!entry->picture.isNull() && !target.isEmpty()) {
                const QPixmap scaled = entry->picture.scaled(
                    target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                // The painter has to finish with this block, before canvas is shared with the
                // entry.
                QPainter painter(&canvas);
                painter.drawPixmap(int((cellWidth - scaled.width()) * 0.5 + 6 * s),
                    int((cellHeight - scaled.height()) * 0.5 + 6 * s), scaled);
            }
            entry->readyPicture = canvas;
        }
    }
    clearPages();
    fillPages();
}

// Takes the lists away from the pages and empties the chooser, so that fillPages does not add the
// group names a second time.
void WirtschaftManager::clearPages()
{
    for (int i = 0; i < m_groups.size(); ++i)
        if (LegendePage *p = page(i))
            p->setEntries(nullptr);
    if (WirtschaftTabMenu *m = menu())
        m->comboBox()->clear();
}

void WirtschaftManager::fillPages()
{
    WirtschaftTabMenu *m = menu();
    if (!m)
        return;
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        SignatureGroup *group = it.value();
        if (group->name == Items)
            continue;
        // Skipping "Items" leaves a gap: when it is the second of three groups, the numbers 0 and
        // 2 are in use.
        const int number = it.key();
        LegendePage *p = page(number);
        if (!p) {
            p = m->addPage(number);
            configurePage(p);
        }
        // The chooser keeps the page number with the group: positions skip "Items".
        m->comboBox()->addItem(group->name, number);
        p->setEntries(&group->entries);
    }
}

SignatureGroup *WirtschaftManager::findGroup(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (SignatureGroup *group : m_groups)
        if (group->name == name)
            return group;
    return nullptr;
}

// The size comes first: slotItemSize makes m_stampPixmap but hands it over only if stamp mode is
// already on. So the stamp is set here, before the mode is switched.
void WirtschaftManager::slotShowLargeLegendeItem(const PsdLayerInfoQt *pli)
{
    if (!pli)
        return;
    m_pickedPicture = pli->picture;
    m_anchorX = pli->x;
    m_anchorY = pli->y;
    WirtschaftTabMenu *m = menu();
    slotItemSize(m ? m->currentSizeId() : WirtschaftTabMenu::Bold);
    if (PaintItemManager *c = wirtschaftController()) {
        c->setStampPixmap(m_stampPixmap, m_anchorX, m_anchorY);
        c->setPaintMode(StampMode);
    }
}

void WirtschaftManager::slotItemSize(int formatSize)
{
    if (m_pickedPicture.isNull())
        return;
    // Sizes 0, 1 and 2 mean 10, 25 and 50 percent, other values the full picture: at scale 1 a
    // picture 200 wide becomes 50 wide for size 1.
    const int percent = formatSize == 0 ? 10 : formatSize == 1 ? 25 : formatSize == 2 ? 50 : 100;
    const int width = int(MyUI::scale() * percent / 100.0 * m_pickedPicture.width());
    m_stampPixmap = m_pickedPicture.scaledToWidth(qMax(1, width), Qt::FastTransformation);
    PaintItemManager *c = wirtschaftController();
    if (c && c->paintMode() == StampMode)
        c->setStampPixmap(m_stampPixmap, m_anchorX, m_anchorY);
}

// Hands the stamp made last to the controller of the view that is active now, provided the current
// page has a selection; it is not scaled anew.
void WirtschaftManager::resumeStamp()
{
    MainWindowHost *window = AppContext::currentMainWindow();
    auto *current = window ? qobject_cast<LegendePage *>(window->economyMenuPage()) : nullptr;
    if (!current || !current->hasSelection())
        return;
    if (PaintItemManager *c = wirtschaftController()) {
        c->setStampPixmap(m_stampPixmap, m_anchorX, m_anchorY);
        c->setPaintMode(StampMode);
    }
}

// A reader is made once per number and then reloaded, so the address from pageGraphicEntries stays
// the same across loads.
void WirtschaftManager::loadPageLegende(
    int number, const QString &archivePath, const QString &legendName)
{
    LegendeReader *reader = m_pageLegends.value(number);
    if (!reader) {
        reader = new LegendeReader;
        m_pageLegends.insert(number, reader);
    }
    reader->load(archivePath, legendName);
}

QList<PsdLayerInfoQt *> *WirtschaftManager::pageGraphicEntries(int number) const
{
    LegendeReader *reader = m_pageLegends.value(number);
    return reader ? &reader->entriesG : nullptr;
}

BildItem2 *WirtschaftManager::pictureItem()
{
    if (!m_pictureItem)
        m_pictureItem = new BildItem2(this);
    return m_pictureItem;
}

// An empty list is ignored, so the layers shown last stay in place.
void WirtschaftManager::slotShowLegendeItem(QStringList psdIdList)
{
    if (psdIdList.isEmpty())
        return;
    m_shownLayers = psdIdList;
    for (int j : {0, 1})
        if (LegendeReader *reader = m_pageLegends.value(j))
            LegendeManager2::updateVisibility(&reader->entriesG, psdIdList);
    const QList<LegendeReader *> readers = m_pageLegends.values();
    for (int j = 0; j < readers.size(); ++j) {
        LegendeReader *reader = m_pageLegends.value(j);
        if (reader)
            readers.at(j)->updateFlags(&reader->entriesG);
        if (LegendePage *p = page(j))
            p->setEntries(reader ? &reader->entriesG : nullptr);
    }
}

// Hands the entries to the pages again without touching their visibility; a page whose number has
// no reader gets null.
void WirtschaftManager::slotRenderLegende()
{
    for (int j = 0; j < m_pageLegends.size(); ++j)
        if (LegendePage *p = page(j))
            p->setEntries(pageGraphicEntries(j));
}
