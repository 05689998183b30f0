#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QWidget>
#include <memory>

class Ebenenansicht;
class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QLabel;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
struct LayerState;

// The "Ebenen" tab of the side panel: one row per switchable layer of the active map, master
// boxes for all map parts, all labels and the drawings, and the stored-choice buttons. Every
// change goes to the active map view as a list of shown layer names.
class EbenenPage : public QWidget
{
    Q_OBJECT
public:
    enum Id {
        AllMapParts = 0,
        AllLabels = 1,
        Drawings = 2,
        DrawingTexts = 3,
        AllContent = 4,
        AllDrawings = 5,
        Apply = 6,
        SaveChoice = 7,
        LoadChoice = 8,
        StarterMap = 9
    };

    explicit EbenenPage(QWidget *parent = nullptr);
    ~EbenenPage() override;

    void setLayerStates(QList<LayerState *> *states);
    void updateDrawingBoxes(bool texts);
    void retranslate();
    QAbstractButton *button(int id) const;
    bool allMapPartsChecked() const;
    bool allTextPartsChecked() const;
    int contentWidth() const;
    int contentHeight() const;
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QWidget *row(const char *name) const;
    const QMap<int, Ebenenansicht *> &rows() const { return m_rows; }
    int partCount() const { return m_partCount; }
    // The names the last change sent (also in tutor mode).
    QStringList layerNames() const;

public slots:
    void slotClickedItem(int id);
    void slotButtonClicked(int eId, int id);
    void slotRangeChanged(int min, int max);

private:
    void applyLayers();
    void setAllParts(int part, bool on);
    void updateAllBoxes();
    void syncBoxes(int kind);
    void updateStarterButton();
    void buildRows(QList<LayerState *> *states);
    bool checked(int id) const;
    void setChecked(int id, bool on);
    bool enabled(int id) const;

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QSpacerItem *m_endSpacer = nullptr;
    std::unique_ptr<QButtonGroup> m_buttons;
    QBoxLayout *m_masterLayout = nullptr;
    QBoxLayout *m_drawingLayout = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_labelsTitle = nullptr;
    int m_partCount = 0;
    QList<int> m_radioRows;
    QMap<int, QPair<bool, bool>> m_saved;
    bool m_hasEntryLayers = false;
    QMap<int, Ebenenansicht *> m_rows;
};
