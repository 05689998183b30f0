// The time slider of a blend map: the knob position picks a pair of neighbouring variants
// (a segment) and a cross-fade percentage inside it; buttons and a release near a mark move
// the knob to a mark with a short eased animation. It also keeps the group's layout choice
// (16 cross-fade, 15 and 14 split) and its state in scene documents ("variante").
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRectF>
#include <QStringList>

class QDomElement;
class QDomNode;
class QGraphicsScene;
class TimesliderItem;

class Timeslider : public QObject
{
    Q_OBJECT
public:
    explicit Timeslider(QObject *mapScene, QObject *parent = nullptr);
    Timeslider(QObject *mapScene, QGraphicsScene *embeddingScene, QObject *parent = nullptr);
    ~Timeslider() override;

    void createItem();
    TimesliderItem *item() const;
    void setVisible(bool visible);
    void setLabels(const QStringList &labels);
    void setSteps(int first, const QList<int> &middle, int last);
    void reset();
    void setLayoutButtonEnabled(int id, bool enabled);
    void setPendingVariant(int key, float value);
    int pendingKey() const { return m_pendingKey; }
    float sliderPosition() const;
    void setSliderPosition(float x);
    void readVariante(const QDomElement &mapInfo);
    void writeVariante(QDomNode &parent) const;
    // The same element from a state read earlier, for a view whose slider has not taken it yet.
    static void writeVariante(QDomNode &parent, const QString &layout, const QString &step);
    void applySavedState();
    float savedStep() const { return m_savedStep; }
    int savedLayout() const { return m_savedLayout; }

    QList<int> keys() const { return m_keys; }
    QList<int> positions() const { return m_positions; }
    // Segment and percent of a knob value.
    QPair<int, int> indexValueAt(float x) const;
    void moveKnob(float x);
    void moveKnobToPercent(float percent);
    void showVariant(int key, float value);
    float stepIncrement() const { return m_dt; }
    // The track length in scene units.
    static float trackLength();

signals:
    void signalIndexValueChanged(int index, int value);
    void signalClickedItem(int id);

public slots:
    void slotSceneRectChanged(QRectF rect);
    void slotSliderMoved(float x);
    void slotSliderReleased(float x);
    void slotClickedItem(int id);
    void slotNextCheck();
    void slotPrevCheck();
    void slotVariantenView();
    void slotSceneUpdate();
    void slotResetPosition();

private:
    QGraphicsScene *graphicsScene() const;
    void placeInCorner();

    QObject *m_mapScene;
    // Owned by the scene that holds it; it calls back into this slider, so it goes with it.
    QPointer<TimesliderItem> m_item;
    QList<int> m_keys;
    QList<int> m_positions;
    float m_t = 0;
    float m_dt = 0.025f;
    float m_start = 0;
    float m_distance = 0;
    int m_pendingKey = -1;
    float m_pendingValue = -1;
    bool m_backward = false;
    bool m_forward = false;
    float m_savedStep = -1;
    int m_savedLayout = -1;
    int m_lastId = -1;
    QGraphicsScene *m_embeddingScene = nullptr;
};
