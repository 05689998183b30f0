// The tools panel beside the map: five tool buttons (pointer, drawing palette, distance
// measuring, text, signatures) and seven actions (delete, undo, redo, screenshot, map
// section, neutral background, new note). It owns the drawing palette, the text tool panel
// and the map-section tool and drives the drawing controller of the active map view.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <memory>

class Button;
class FontUtilsWidget;
class HeaderWidget;
class PaletteWidget;
class QButtonGroup;
class SnapShot;
class UtilsItem;

class UtilsWidget : public ZRWidget
{
    Q_OBJECT
public:
    // Button ids; further ids reach slotClickedItem from the header (4), the main window
    // (10, remove the map-section frame), the palette (paint modes) and the map-section tool.
    enum Tool {
        FoldLabel = 4,
        RemoveSnapshotFrame = 10,
        Pointer = 3157,
        Paint = 3158,
        Measure = 3159,
        Text = 3160,
        Flag = 3161,
        Delete = 3162,
        Redo = 3163,
        Undo = 3164,
        Snapshot = 3165,
        Section = 3166,
        ColoredOverlay = 3167,
        Note = 3168
    };

    explicit UtilsWidget(QWidget *mainWindow);
    ~UtilsWidget() override;

    void initialize();
    void triggerTool(int id);
    void setButtonEnabled(int id, bool enabled);
    SnapShot *snapShot();
    bool hasSnapShot() const { return m_snapShot != nullptr; }
    int paletteHeight() const;
    void retranslate();
    void setVisible(bool visible) override;

    Button *button(int id) const;
    UtilsItem *item(const QString &name) const;
    PaletteWidget *palette() const { return m_palette; }
    FontUtilsWidget *textPanel() const { return m_textPanel; }
    QButtonGroup *toolGroup() const { return m_toolGroup.get(); }
    QButtonGroup *actionGroup() const { return m_actionGroup.get(); }
    bool paletteFlag() const { return m_paletteFlag; }
    void setPaletteFlag(bool on) { m_paletteFlag = on; }
    // The first opening of the palette in a run places it beside this panel.
    static bool paletteNotYetPlaced;

signals:
    void signalUtil(int id);

public slots:
    void slotClickedItem(int id);
    // The view control connects every view's undo manager and drawing controller here.
    void slotCanRedoChanged(bool can);
    void slotCanUndoChanged(bool can);
    void slotCleanChanged(bool clean);
    void slotRequestConfig(QString name, bool set);

private:
    void openPalette();
    void startMeasuring();
    void deleteItems();
    void pointerUnlessToolInUse();
    int checkedTool() const;

    HeaderWidget *header = nullptr;
    QWidget *body = nullptr;
    std::unique_ptr<QButtonGroup> m_actionGroup;
    PaletteWidget *m_palette = nullptr;
    FontUtilsWidget *m_textPanel = nullptr;
    SnapShot *m_snapShot = nullptr;
    bool m_paletteFlag = false;
    std::unique_ptr<QButtonGroup> m_toolGroup;
};
