// The scene of the 3D window: draws the terrain engine in drawBackground (GL context of the
// view's viewport current), turns mouse, wheel, pinch and toolbar command ids into engine
// calls, and sends the time slider's blend phase.
#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QPoint>
#include <QStringList>

#include <memory>
#include <string>

class Map3dlib;
class QGesture;
class QTimer;

class Map3DScene : public QGraphicsScene
{
    Q_OBJECT
public:
    // Toolbar and window command ids handled here.
    enum ECommand {
        CMD_RESET = 2,
        CMD_AUTO_ROTATE = 3,
        CMD_MOUSE_ROTATE = 4,
        CMD_MOUSE_MOVE = 5,
        CMD_ELEVATION_RESET = 6,
        CMD_ELEVATION_MINUS = 7,
        CMD_ELEVATION_PLUS = 8,
        CMD_SEA_SWITCH = 9,
        CMD_SEA_MINUS = 10,
        CMD_SEA_PLUS = 11,
        CMD_ZOOM_IN = 14,
        CMD_ZOOM_OUT = 15
    };

    Map3DScene();
    ~Map3DScene() override;

    Map3dlib *engine();
    bool hasEngine() const { return m_engine != nullptr; }
    void setFiles(const QStringList &paths);
    const QStringList &files() const { return m_files; }
    void setBackgroundColor(const QColor &colour);
    // Elevation factor 1 and sea level 0 again, the loaded engine's switches (rotation, mouse
    // mode, exaggeration, water) as the reset toolbar shows them; stops the redraw timer.
    void resetState();
    void command(int id);
    void setPhase(int value);
    // The pair of blend members whose textures the phase mixes: gap g of the time slider
    // (counted from 1) joins members g - 1 and g. A new pair reaches the engine at the next
    // paint.
    void setBlendGap(int gap);
    int blendGap() const { return m_pairFirst + 1; }
    QTimer *redrawTimer();
    void setVariantsPending(bool on);
    bool variantsPending() const { return m_variantsPending; }
    bool loadPending() const { return m_loadPending; }
    // The parameter string of the next load.
    QString parameterString() const;

    static void requestEngineRenewal();
    static float elevationFactor();
    static float seaLevel();
    // The phase text sent to the engine for a slider value.
    static std::string phaseItem(int value);

signals:
    void signalVariantenView();
    // The double click put the model back as the toolbar's reset button does.
    void signalModelReset();

public slots:
    void slotGesture(Qt::GestureType type, QGesture *gesture);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    void loadIfPending();
    std::string reliefPath(int member) const;

    std::unique_ptr<Map3dlib> m_engine;
    QPoint m_current {-1, -1};
    QPoint m_previous {-1, -1};
    bool m_leftDown = false;
    bool m_rightDown = false;
    bool m_loadPending = false;
    std::unique_ptr<QTimer> m_redrawTimer;
    QStringList m_files;
    QColor m_background;
    bool m_variantsPending = false;
    // First member of the blended pair, and whether the engine still shows another pair.
    int m_pairFirst = 0;
    bool m_texturesPending = false;
    // The last phase item: a load or a model reset puts the engine's blend weight back to 0.
    std::string m_phase;
    bool m_phaseResendPending = false;
};
