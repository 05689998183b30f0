#pragma once

#include <QMap>
#include <QWidget>

class Produktansicht;
class QVBoxLayout;
class ScrollArea;
class ZRProduktManager2;
struct ProduktInfo;

// The flick-scrollable list of edition tiles, one per edition in id order. It stays in the
// selection window while the atlas runs (the home window has only its download and options
// pages); tiles are kept across rebuilds.
class ProduktWidget2 : public QWidget
{
    Q_OBJECT
public:
    ProduktWidget2(QWidget *parent, ZRProduktManager2 *manager);

    void setProdukte(const QMap<QString, ProduktInfo> *produkte);
    // The tile of the id; for an empty id the tile whose edition is flagged selected.
    Produktansicht *findTile(const QString &id) const;
    bool selectEdition(const QString &id);
    void applyEdition(const QString &id);
    void refreshTile(const QString &id);
    void retranslate();

    ScrollArea *scrollArea() const { return m_scrollArea; }
    int tileCount() const { return tiles.size(); }
    Produktansicht *tile(int number) const { return tiles.value(number); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildTiles();

    ZRProduktManager2 *manager;
    const QMap<QString, ProduktInfo> *produkte = nullptr;
    QMap<int, Produktansicht *> tiles;
    int scrollPosition = 0;
    ScrollArea *m_scrollArea = nullptr;
    QWidget *contents = nullptr;
    QVBoxLayout *outerLayout = nullptr;
    QVBoxLayout *tileLayout = nullptr;
};
