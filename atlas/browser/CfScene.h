// The cover flow of the browser's list pages: the image wheel painted with OpenGL as the
// scene's background, a row of action buttons for the map in front and a download button
// over the front picture of a map that is not installed. The scene never opens a map
// itself; it reports the user's choices by signals.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QMap>
#include <QStringList>
#include <memory>

class ClickItem2;
class ClickItem3;
class QLabel;
class QTimer;
class TSVK_CImageWheel;

class CfScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit CfScene(QObject *parent = nullptr);
    ~CfScene() override;

    TSVK_CImageWheel *wheel();
    bool hasWheel() const { return m_wheel != nullptr; }
    // Returns the id that was in front before.
    QString setImageList(
        const QStringList &paths, const QStringList &ids, const QStringList &wheelIds = {});
    void setTitles(const QMap<QString, QString> &titles) { m_titles = titles; }
    void setCurrentMap(const QString &id);
    void stopSpin();
    // The next frame reports the front again: caption, buttons and signalFrontFrame.
    void refreshFront();
    void setWheelScale(float scale);
    void setFavoriteButtonVisible(bool visible);
    bool isTitleVisible() const;
    void setThemeFolder(const QString &folder);
    void restartTimer(int which);
    void stopTimer(int which);
    void setTitleBackground(const QColor &colour);
    QColor titleBackground() const { return m_titleBackground; }
    void setColours(const QColor &top, const QColor &bottom);
    QString currentMapId() const;
    // The scene draws no title of its own; the label of the views widget shows it.
    void placeTitle(const QPointF &) { }
    void setTitleLabel(QLabel *label);
    QLabel *titleLabel() const;

    const QStringList &ids() const { return m_ids; }
    const QStringList &paths() const { return m_paths; }
    int currentIndex() const { return m_currentIndex; }
    ClickItem3 *favoriteButton() const { return m_favoriteButton; }
    ClickItem2 *downloadButton() const { return m_downloadButton; }
    QList<ClickItem2 *> rowButtons() const;
    // The front picture's click rectangle in scene coordinates; null without wheel.
    QRect frontRect() const;

signals:
    void signalChangeMapView(const QString &mapId);
    void signalFrontFrame(const QString &mapId);
    void signalShow3dView(const QString &mapId);
    void signalFavoriten(const QString &mapId, bool remove);
    void signalShowAufgaben(const QString &mapId);

public slots:
    void slotClickedItem(int id);

private slots:
    void slotMyUpdate();
    void slotSceneRectChanged(const QRectF &rect);
    void slotContinuePaint();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    static QString mapIdOf(const QString &id);
    qreal viewRatio() const;
    // A scene position in the wheel's device pixels, y upwards from the view's lower edge.
    QPoint wheelPoint(const QPointF &scenePos);
    QRect anchorRect(int k, int ratio) const;
    double titleCentreX() const;
    void layoutRow(const QList<ClickItem2 *> &items, double cx, double y);
    void placeDownloadButton();
    void layoutVisibleRow();
    void openFrontMap(int listPosition);

    QTimer *m_updateTimer;
    ClickItem3 *m_favoriteButton;
    ClickItem2 *m_3dButton;
    ClickItem2 *m_tasksButton;
    ClickItem2 *m_coachButton;
    ClickItem2 *m_downloadButton;
    QStringList m_paths;
    QStringList m_ids;
    QStringList m_wheelIds;
    QMap<QString, QString> m_titles;
    int m_currentIndex = -1;
    QString m_previousId;
    QString m_pendingId;
    QString m_rowMapId; // the map the button row was last laid out for
    bool m_jumpPending = false;
    int m_targetIndex = -1;
    unsigned char m_top[4] = {255, 255, 255, 255};
    unsigned char m_bottom[4] = {0, 0, 0, 255};
    bool m_coloursChanged = false;
    std::unique_ptr<TSVK_CImageWheel> m_wheel;
    float m_wheelScale = 0.0f;
    bool m_refillPending = false;
    QElapsedTimer m_pressTime;
    QTimer *m_continueTimer;
    QColor m_titleBackground;
    QLabel *m_titleLabel = nullptr;
};
