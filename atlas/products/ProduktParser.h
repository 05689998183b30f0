#pragma once

#include "products/Parser2.h"

#include <QDomNode>
#include <QImage>
#include <QMap>
#include <QString>

class QDomDocument;
class QDomElement;

// One edition of the edition list. The edition manager loads its cover picture and keeps its
// selected flag; the list reader in its worker thread leaves both alone.
struct ProduktInfo
{
    QString productId;
    QString title;
    QString atlasId;
    QString description;
    QString thumbnailUrl;
    QString regionalPart;
    QString language = QStringLiteral("de");
    // An image, not a pixmap: the record is made in the list worker's thread. Null until
    // loaded; the users show the icon store's pixmap 19 in its place.
    QImage image;
    bool selected = false;
};

// Reads the content server's edition list (or the saved copy) into the edition map and
// keeps the list as "produkte.xml".
class ProduktParser : public Parser2
{
    Q_OBJECT
public:
    explicit ProduktParser(QObject *parent = nullptr);
    ~ProduktParser() override;

    // Codes of finishedAllRequests.
    enum Result {
        HashMismatch = 3,
        NotReadable = 4, // no body, or not XML
        WrongRoot = 5,
        NetworkError = 11,
        ListRead = 13
    };

    // The edition manager's map; the parser writes it only between a request and
    // finishedAllRequests. Without one the parser fills its own.
    void setProdukte(QMap<QString, ProduktInfo> *produkte);
    QMap<QString, ProduktInfo> *produkte() const { return m_produkte; }
    // Where the list is kept (the platform data folder's "produkte.xml").
    void setListFile(const QString &path) { m_listFile = path; }

    void fillProdukte(const QDomDocument &document);
    static ProduktInfo readProduktInfo(const QDomElement &element);

protected:
    void parseData(const QByteArray &body, const QByteArray &hash, bool local) override;
    int networkErrorCode() const override { return NetworkError; }

private:
    QMap<QString, ProduktInfo> m_ownProdukte;
    QMap<QString, ProduktInfo> *m_produkte = &m_ownProdukte;
    QString m_listFile;
};

// Writes a list document as UTF-8 with indentation 2, replacing the file atomically; false
// with the old file untouched when it cannot be written whole. The XML declaration names the
// stream's encoding, or with EncodingFromDocument keeps the document's own.
bool saveListDocument(const QDomDocument &document, const QString &path,
    QDomNode::EncodingPolicy encoding = QDomNode::EncodingFromTextStream);
