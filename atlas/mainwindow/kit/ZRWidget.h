#pragma once

#include <QList>
#include <QPoint>
#include <QVariant>
#include <QWidget>

class DragMoveCharm;
class HeaderWidget;
class QSizeGrip;
class Settings;

// Base of every floating panel: a frameless window above the main window that keeps its
// place in the settings file, stays reachable on screen and folds to its header.
class ZRWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZRWidget(
        const QString &name, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZRWidget() override;

    // The main window the panels belong to; the product context sets it.
    static void setMainWindow(QWidget *mainWindow);
    static QWidget *mainWindow();
    // Brings the shown panels of the main window back over it, in the order they had among
    // themselves, when the main window lies over any of them (or always, with force).
    static void keepPanelsOverMainWindow(bool force = false);

    void storeGeometry();
    void restoreStoredGeometry();
    void checkRestoredPosition();
    // Brings the window whole onto the available area of its screen, shrinking a window that
    // keeps its size to that area where it is larger.
    void fitOntoScreen();
    // Moves the window, inside area (global), to the place nearest to where it stands that
    // covers none of the main window's other floating windows shown now and as few of spots
    // as can be. A window the user has moved stays where it is.
    void moveClearOfPanels(const QRect &area, const QList<QRect> &spots = {});
    void keepInsideMainWindow();
    // Where a dragged panel may stand (global): the main window below its top bar.
    QRect dragArea() const;
    void updatePosition();
    void toggleFolded(HeaderWidget *header, QWidget *content, int headerHeight, bool keepWidth);
    void bringToFront();
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;

    static bool isOnAnyScreen(const QPoint &point, int *index = nullptr);

    bool storesGeometryFlag() const { return storesGeometry; }
    bool isFolded() const { return folded; }
    bool wasMoved() const { return moved; }
    void clearMoved() { moved = false; }

    bool eventFilter(QObject *object, QEvent *event) override;

public slots:
    void setVisible(bool visible) override;
    virtual void showWindow();

public:
    virtual QRect mainWindowRect() const;
    virtual int topBarHeight() const;
    virtual void centerInMainWindow();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    Settings *settings = nullptr;
    DragMoveCharm *dragMoveCharm = nullptr;
    QSizeGrip *sizeGrip = nullptr;
    QString name;
    bool plainVisibility = true;
    bool freePosition = false;
    bool storesGeometry = true;
    bool storesFullGeometry = false;
    bool centerWhenUnplaced = false;
    bool raiseOnPress = true;
    bool folded = false;
    int unfoldedMinimumHeight = 0;
    int unfoldedHeight = 0;
    int unfoldedWidth = 0;
    bool moved = false;
    // When the panel last went to the top of the windows, as a count over all panels.
    quint64 stackedAt = 0;
    bool leftButtonDown = false;
    bool pressInside = false;
    QPoint pressPosition;
    int pressMargin = 2;
};
