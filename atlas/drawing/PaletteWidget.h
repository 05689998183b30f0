// The drawing palette beside the tools panel: line kind or filled shape, line width and
// colour of what the active map view draws next, and of the selected drawn item.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <QColor>
#include <QMap>
#include <memory>

class ColorMenu;
class HeaderWidget;
class Iconbutton;
class QButtonGroup;
class QToolButton;

class PaletteWidget : public ZRWidget
{
    Q_OBJECT
public:
    explicit PaletteWidget(QWidget *mainWindow);
    ~PaletteWidget() override;

    void initialize();
    void retranslate();
    void reapply();
    void requestConfig(const QString &itemId, bool show);
    void showState(int paintMode, const QColor &colour, int widthKey);
    // Shows again the shape and width that the next drawing gets, after a selected line's
    // were shown.
    void showOwnChoice();

    // Key → line width in pixels for a display scale.
    static QMap<int, int> widthTable(double scale);
    QMap<int, int> widths() const { return m_widths; }
    QButtonGroup *shapeGroup() const { return m_shapeGroup.get(); }
    QButtonGroup *widthGroup() const { return m_widthGroup.get(); }
    ColorMenu *colorMenu() const { return m_colorMenu.get(); }
    QToolButton *colorButton() const { return m_colorButton; }

signals:
    void signalChangePaintColor(int type, QColor color);
    void signalChangeLineWidth(int width);
    void signalSetPaintMode(int mode);

public slots:
    void slotSetPaintMode(int id);
    void slotClickedItem(int id);
    void slotChangeLineWidth(int id);
    void slotChangePaintColor(QColor color);

private:
    void enableWidths(int paintMode);
    static void checkOnly(QButtonGroup *group, int id);

    HeaderWidget *header = nullptr;
    QToolButton *m_colorButton = nullptr;
    std::unique_ptr<QButtonGroup> m_shapeGroup;
    std::unique_ptr<QButtonGroup> m_widthGroup;
    std::unique_ptr<ColorMenu> m_colorMenu;
    QMap<int, int> m_widths;
    // The shape and width key chosen for drawing while a selected line's are shown; -1 when
    // the buttons show the choice.
    int m_ownShape = -1;
    int m_ownWidth = -1;
};
