#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

class Button;
class ClickLabel;
class IconStore;
class QLayout;

// Map window panels (styled in MyUIPanels.cpp).
class EbenenPage;
class FontUtilsWidget;
class LegendePage;
class PaletteWidget;
class Toolbar;
class UtilsWidget;
class WirtschaftTabMenu;
class ZoomWidget;
class ZRLegendeWidget;
class ZRLocatorWidget2;
class ZRTabMenu;

namespace Ui {
class HeaderWidget;
class HeaderWidgetV;
class WidgetSelection;
class LocationDialog;
class LocationSelection;
class Ebenenansicht;
class Legendeansicht;
class ZRMainWidget;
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

    // Map window panels. Forms built in code are passed whole; their objects are found by
    // the names the forms give them.
    void styleToolbar(Toolbar *form);
    void styleUtilsWidget(UtilsWidget *form);
    void styleZoomWidget(ZoomWidget *form);
    void stylePaletteWidget(PaletteWidget *form);
    void styleFontUtilsWidget(FontUtilsWidget *form);
    void styleTabMenu(ZRTabMenu *form);
    void styleEbenenPage(EbenenPage *form);
    void styleLegendePage(LegendePage *form);
    void styleEbenenansicht(Ui::Ebenenansicht *form);
    void styleLegendeansicht(Ui::Legendeansicht *form);
    void styleLegendeWidget(ZRLegendeWidget *form);
    void styleWirtschaftTabMenu(WirtschaftTabMenu *form);
    void styleLocatorWidget2(ZRLocatorWidget2 *form);
    // (styleWidgetSelection, the panel chooser, is declared with the header styles.)
    void styleMainWidget(Ui::ZRMainWidget *form);
    // The economy menu's size-button pixmaps: dots of 10, 14, 18 and 22 × scale centred in
    // boxes of one size.
    static QList<QPixmap> economySizePixmaps(const QPixmap &dot, double scale);

    void styleHeaderWidget(Ui::HeaderWidget *form);
    void styleHeaderWidgetV(Ui::HeaderWidgetV *form);
    void styleWidgetSelection(Ui::WidgetSelection *form);
    void styleLocationDialog(Ui::LocationDialog *form);
    void styleLocationSelection(Ui::LocationSelection *form);

    void setButtonIcon(Button *button, const QString &iconName, const QString &filePath);
    void setLabelIcon(ClickLabel *label, const QString &iconName);
    void setLabelPixmap(ClickLabel *label, int pixmapId);

    static QPixmap colorSwatch(const QColor &colour, const QSize &size, int border);
    static QPixmap fadedPixmap(const QPixmap &pixmap);
    static QPixmap centeredPixmap(int width, int height, const QPixmap &pixmap);
};
