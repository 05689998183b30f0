// The zoom panel: a vertical zoom slider with zoom-in and zoom-out buttons and an animated
// zoom to the whole map and back, driving the active map view.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

class Button;
class HeaderWidget;
class MoveZoomScene;
class QGraphicsSceneMouseEvent;
class QSlider;
class UtilsItem;
class ZRProdukt;

// The slider only mirrors the active scene's level, and the remaining state serves a drag in
// progress or the way back from the whole map.
class ZoomWidget : public ZRWidget
{
    Q_OBJECT
public:
    explicit ZoomWidget(QWidget *parent = nullptr, ZRProdukt *produkt = nullptr);
    ~ZoomWidget() override;

    // Slider position ↔ zoom level; the constants are single precision.
    static float levelForPosition(int position);
    // Results are not limited to 0 to 100; the slider clamps them.
    static int positionForLevel(float level);

    Button *zoomToScreenButton(bool none) const;
    // Makes the next press of the button zoom out instead of returning.
    void leaveZoomedOut() { zoomedOut = false; }
    bool isZoomedOut() const { return zoomedOut; }
    void retranslate();
    QSlider *slider() const { return zoomSlider; }
    UtilsItem *item(const QString &name) const;

public slots:
    void slotZoomLevel(float zoom);
    void slotClickedItem(int id);
    void slotSliderPressed();
    void slotSliderMoved(int value);
    void slotSliderReleased();
    void slotSliderValueChanged(int value);
    void slotZoomPlus();
    void slotZoomMinus();
    void slotZoomToScreen();
    void slotMouseMove(QGraphicsSceneMouseEvent *event);
    void slotZoomOut();
    void slotZoomIn();
    void slotZoomEnd();

private:
    MoveZoomScene *activeScene() const;
    void applySliderZoom(int value);
    void animationStep();

    HeaderWidget *header = nullptr;
    QWidget *zoomBody = nullptr;
    QSlider *zoomSlider = nullptr;
    UtilsItem *zoomPlus = nullptr;
    UtilsItem *zoomMinus = nullptr;
    UtilsItem *zoomToScreen = nullptr;

    bool dragging = false;
    // True once a drag has applied a value, so valueChanged does not apply it twice.
    bool moved = false;
    // True while slotZoomLevel itself moves the slider.
    bool settingSlider = false;
    bool zoomedOut = false;

    // The values from here on are stored when zooming out and reused for the way back.
    double startZoom = 0;
    bool greyFlag = false;
    // Rises past 1 on the way out and falls below 0 on the way back.
    float progress = 0;
    float targetZoom = 0;
    // Start level minus target level, negative if the whole map needs a higher level.
    float zoomSpan = 0;
    double halfMapWidth = 0;
    double halfMapHeight = 0;
    QPointF startCentre;
    QPointF centreSpan;
};
