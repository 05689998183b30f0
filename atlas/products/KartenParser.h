#pragma once

#include "catalogue/CatalogueReader.h"
#include "catalogue/CatalogueTables.h"
#include "products/Parser2.h"

#include <memory>

struct CatalogueElementRecord;

// Reads an edition's map catalogue file into a fresh set of catalogue tables in its worker
// thread; the map catalogue takes them over in the GUI thread after
// finishedAllRequests(CatalogueRead).
class KartenParser : public Parser2, public CatalogueReader
{
    Q_OBJECT
public:
    explicit KartenParser(QObject *parent = nullptr);
    ~KartenParser() override;

    // Set in the GUI thread before the bytes are handed over.
    void setContext(const CatalogueContext &context) override;
    // The tables of the last complete read; null after a failure. GUI thread, after the signal.
    std::unique_ptr<ParsedCatalogue> takeResult() override;

    void readCatalogue(const QByteArray &bytes) override { addData(bytes); }
    void whenFinished(QObject *receiver, std::function<void(int)> onEnd) override;
    bool readerRunning() const override { return threadRunning(); }
    void stopReader() override { stopThread(); }

    static int topicCodePart(const QString &code, int index);

protected:
    void parseData(const QByteArray &body, const QByteArray &hash, bool local) override;
    int networkErrorCode() const override { return CatalogueNetworkError; }

private:
    std::unique_ptr<MapEntry> readMapElement(const CatalogueElementRecord &record);
    int topicIndex(const QString &name);
    void addKindGroups();
    void completeBlendGroup(MapEntry &entry);
    void collectDoublePages();
    QMap<QString, QStringList> scanPageThumbnails(const QString &editionId) const;
    void buildDoublePages(const QMap<QString, QStringList> &pages);
    int doublePageTopic(const QString &id) const;
    void buildIndexSubtopics();
    void orderSubjectMaps();

    QString subTopicOf(const QString &key) const;
    QStringList catalogueKeys() const;

    CatalogueContext m_context;
    std::unique_ptr<ParsedCatalogue> m_work;
    std::unique_ptr<ParsedCatalogue> m_result;
};
