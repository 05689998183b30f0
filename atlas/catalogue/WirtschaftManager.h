#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QStringList>

class BildItem2;
class LegendePage;
class LegendeReader;
class QDomElement;
class QImage;
struct PsdLayerInfoQt;

// One group of map symbols of the signature file.
struct SignatureGroup
{
    QString name;
    int refWidth = -1;
    int refHeight = -1;
    QList<PsdLayerInfoQt *> entries;
};

// The economy legend: the edition's map symbols ("Signaturen") in groups, one page of the
// "Signaturen" panel per group; a clicked symbol becomes the stamp of the drawing tools.
class WirtschaftManager : public QObject
{
    Q_OBJECT
public:
    explicit WirtschaftManager(QObject *parent = nullptr);
    ~WirtschaftManager() override;

    void initialize();
    void loadSignatures(const QString &signatureFile, const QString &containerFile);
    SignatureGroup *findGroup(const QString &name) const;
    void resumeStamp();
    void loadPageLegende(int page, const QString &archivePath, const QString &legendName);
    QList<PsdLayerInfoQt *> *pageGraphicEntries(int page) const;
    BildItem2 *pictureItem();
    void clearPages();
    void fillPages();

    static QString titleTagForLanguage();
    // Cuts the picture to its visible pixels; the anchor is the old centre inside the cut,
    // x from the left and y from the bottom as fractions.
    static QImage trimPicture(const QImage &picture, double *anchorX, double *anchorY);

    const QMap<int, SignatureGroup *> &groups() const { return m_groups; }
    QPixmap stampPixmap() const { return m_stampPixmap; }
    QPixmap pickedPicture() const { return m_pickedPicture; }
    double anchorX() const { return m_anchorX; }
    double anchorY() const { return m_anchorY; }

public slots:
    void slotShowLegendeItem(QStringList psdIdList);
    void slotShowLargeLegendeItem(const PsdLayerInfoQt *pli);
    void slotItemSize(int formatSize);
    void slotRenderLegende();

private:
    void parseGroup(
        const QDomElement &group, QList<PsdLayerInfoQt *> &entries, QList<qint64> &offsets);
    void configurePage(LegendePage *page);
    LegendePage *page(int number) const;

    QStringList m_shownLayers;
    QString m_titleTag;
    BildItem2 *m_pictureItem = nullptr;
    QMap<int, LegendeReader *> m_pageLegends;
    QPixmap m_stampPixmap;
    double m_anchorX = 0.0;
    double m_anchorY = 0.0;
    QPixmap m_pickedPicture;
    QMap<int, SignatureGroup *> m_groups;
    // Groups of earlier loads: pages may still show their entries.
    QList<SignatureGroup *> m_allGroups;
};
