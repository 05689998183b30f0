#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

class Button;
class ClickLabel;
class IconStore;
class QLayout;
class QAbstractButton;
class QWidget;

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

// Forms of the tool windows, dialogs, overview, home and options windows.
namespace Ui {
class ResultWidget5;
class SzeneInputWidget2;
class LektionWidget;
class LektionenWidget;
class ZRNetworkInfo;
class ProxyAuthentication;
class ProxySettingWidget;
class LanguageSelection;
class UbersichtenWidget2;
class PageVerzeichnis2;
class PageSachgruppen2;
class PageFavoriten2;
class PageSzenen2;
class SzenenDetailsWidget;
class TableWidgetUi2;
class ViewsWidgetUi2;
class ViewSelection;
class KartenTitelWidget3;
class HomeWidget;
class ProduktSelectWidget;
class Produktansicht;
class KartenDLWidget3;
class ZROptionen2;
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

    // The 3D view's forms (MyUI3D.cpp).
    void styleMap3DToolbar(Ui::Map3DToolbar *form);
    void styleMap3DWidget(Ui::Map3DWidget *form);
    void styleTimelineWidget(Ui::ZRTimelineWidget *form);
    // Tool windows, dialogs, overview, home and options windows. Forms built in code pass
    // their own widget; their objects are found by name.
    void styleResultWidget5(Ui::ResultWidget5 *form);
    void styleResultLegende(QWidget *form);
    void styleTextEditor2(QWidget *form);
    void styleRichTextEdit2(QWidget *form, const QList<QAbstractButton *> &formatButtons);
    void styleSzeneInputWidget2(Ui::SzeneInputWidget2 *form);
    void styleLektionWidget(Ui::LektionWidget *form);
    void styleLektionenWidget(Ui::LektionenWidget *form);
    void styleNetworkWidget(QWidget *form);
    void styleNetworkInfo(Ui::ZRNetworkInfo *form);
    void styleProxyAuthentication(Ui::ProxyAuthentication *form, QWidget *dialog);
    void styleProxySettingWidget(Ui::ProxySettingWidget *form);
    void styleLanguageSelection(Ui::LanguageSelection *form);
    void styleUbersichtenWidget2(Ui::UbersichtenWidget2 *form);
    void stylePageVerzeichnis2(Ui::PageVerzeichnis2 *form);
    void stylePageSachgruppen2(Ui::PageSachgruppen2 *form);
    void stylePageFavoriten2(Ui::PageFavoriten2 *form);
    void stylePageVerlauf(Ui::PageFavoriten2 *form);
    void stylePageProdukte(QWidget *form);
    void stylePageSzenen2(Ui::PageSzenen2 *form);
    void styleSzenenDetailsWidget(Ui::SzenenDetailsWidget *form);
    void styleTableWidgetUi2(Ui::TableWidgetUi2 *form);
    void styleViewsWidgetUi2(Ui::ViewsWidgetUi2 *form);
    void styleViewSelection(Ui::ViewSelection *form);
    void styleKartenTitelWidget3(Ui::KartenTitelWidget3 *form);
    void styleHomeWidget(Ui::HomeWidget *form);
    void styleProduktSelectWidget(Ui::ProduktSelectWidget *form);
    void styleProduktWidget2(QWidget *form);
    void styleProduktansicht(Ui::Produktansicht *form);
    void styleKartenDLWidget3(Ui::KartenDLWidget3 *form);
    void styleOptionen(Ui::ZROptionen2 *form);

    void setButtonIcon(Button *button, const QString &iconName, const QString &filePath);
    void setLabelIcon(ClickLabel *label, const QString &iconName);
    void setLabelPixmap(ClickLabel *label, int pixmapId);

    static QPixmap colorSwatch(const QColor &colour, const QSize &size, int border);
    static QPixmap fadedPixmap(const QPixmap &pixmap);
    static QPixmap centeredPixmap(int width, int height, const QPixmap &pixmap);
};
