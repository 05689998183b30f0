#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

class Button;
class Legendeansicht;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
struct PsdLayerInfoQt;

// A scrollable page of legend rows, one per entry, with the resize button in its footer.
// Rows are reused by position from one list to the next.
class LegendePage : public QWidget
{
    Q_OBJECT
public:
    explicit LegendePage(QWidget *parent = nullptr);
    ~LegendePage() override;

    void setEntries(QList<PsdLayerInfoQt *> *entries);
    // Lays out the rows setEntries gave at once: a scroll position kept across a rebuild
    // needs the new content height and scroll range, which Qt would only set later.
    void layOutRows();
    QStringList checkedTitles() const;
    bool hasSelection() const;
    int visibleRowsHeight() const;
    int maxVisibleRowWidth() const;
    void setFactor(double value) { m_factor = value; }
    double factor() const { return m_factor; }
    void setPictureBase(double value) { m_pictureBase = value; }
    double pictureBase() const { return m_pictureBase; }
    void setCheckable(bool on) { m_checkable = on; }
    void setSelectable(bool on) { m_selectable = on; }
    bool isSelectable() const { return m_selectable; }
    void setFooterVisible(bool visible);
    QWidget *contentWidget() const { return m_content; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    Button *resizeButton() const { return m_resizeButton; }
    QWidget *footer() const { return m_footer; }
    void updateButtonText();
    void updateStyle();
    // The rows by position (for the panels' size sums and for tests).
    const QMap<int, Legendeansicht *> &rows() const { return m_rows; }
    QVBoxLayout *rowLayout() const { return m_rowLayout; }
    QSpacerItem *bottomSpacer() const { return m_bottomSpacer; }

    // Set before entries are given: new rows report their clicks to the page.
    bool connectRows = false;

signals:
    void signalClicked(const PsdLayerInfoQt *pli);

private slots:
    void slotClicked(const PsdLayerInfoQt *pli, QWidget *w);

private:
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_footer = nullptr;
    Button *m_resizeButton = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QSpacerItem *m_bottomSpacer = nullptr;
    double m_factor = 1.0;
    double m_pictureBase = 15.0;
    QMap<int, Legendeansicht *> m_rows;
    Legendeansicht *m_current = nullptr;
    bool m_checkable = false;
    bool m_selectable = true;
};
