#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

class Button;
class ClickLabel;
class IconStore;
class QLayout;

namespace Ui {
class HeaderWidget;
class HeaderWidgetV;
class WidgetSelection;
class LocationDialog;
class LocationSelection;
} // namespace Ui

// Forms of the 3D view.
namespace Ui {
class Map3DToolbar;
class Map3DWidget;
class ZRTimelineWidget;
} // namespace Ui

// Styles every form of the program and scales its layouts to the display.
class MyUI : public QObject
{
    Q_OBJECT
public:
    explicit MyUI(QObject *parent = nullptr);

    static MyUI *instance();

    // Display scale (logical DPI / 96). The application object sets it at start-up; until
    // then it is 1.
    static void setScale(double scale);
    static double scale();
    static double halfScale();

    // Icon store of the running edition; without one a store of our own serves.
    static void setIconStore(IconStore *store);
    static IconStore *iconStore();

    void scaleLayouts(const QList<QLayout *> &layouts);

    void styleHeaderWidget(Ui::HeaderWidget *form);
    void styleHeaderWidgetV(Ui::HeaderWidgetV *form);
    void styleWidgetSelection(Ui::WidgetSelection *form);
    void styleLocationDialog(Ui::LocationDialog *form);
    void styleLocationSelection(Ui::LocationSelection *form);

    // The 3D view's forms (MyUI3D.cpp).
    void styleMap3DToolbar(Ui::Map3DToolbar *form);
    void styleMap3DWidget(Ui::Map3DWidget *form);
    void styleTimelineWidget(Ui::ZRTimelineWidget *form);

    void setButtonIcon(Button *button, const QString &iconName, const QString &filePath);
    void setLabelIcon(ClickLabel *label, const QString &iconName);
    void setLabelPixmap(ClickLabel *label, int pixmapId);

    static QPixmap colorSwatch(const QColor &colour, const QSize &size, int border);
    static QPixmap fadedPixmap(const QPixmap &pixmap);
    static QPixmap centeredPixmap(int width, int height, const QPixmap &pixmap);
};
