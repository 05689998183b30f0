// The drag-and-drop lesson: the map in the main map view with the lesson's layers, answer boxes
// with bands to their spots, and the name labels in the lesson window's tray. The pupil drags
// labels onto boxes and asks for the solution; authors may move the spots, choose layers and
// export the arrangement as a new lesson file ("..._new").
#pragma once

#include "catalogue/Ebenen.h"
#include "catalogue/MapObjectInfo.h"
#include "lessons/GameController3.h"
#include "lessons/RivArurXmlParser.h"
#include "mapview/MoveZoomScene.h"

#include <QAbstractAnimation>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <map>
#include <memory>

class Anchor;
class BildItem2;
class Container;
class DragAndDropManager2;
class ExerciseItem2;
class NewNode;
class QGraphicsSimpleTextItem;
class QGraphicsView;
class SolutionItem2;

// The keywords of one lesson file.
class DragAndDropModel
{
public:
    // False when the file could not be read; the model is empty then.
    bool load(const QString &path, int imageWidth, int imageHeight);
    MapObjectInfo keyword(int n) const { return m_parser.keywordAt(n); }
    void removeKeyword(int n) { m_parser.removeKeywordAt(n); }
    int keywordCount() const { return m_parser.keywordCount(); }
    QString version() const { return m_parser.header().version; }
    QStringList layers() const { return m_parser.layers(); }

private:
    RivArurXmlParser m_parser;
};

class DragnDropScene : public MoveZoomScene
{
    Q_OBJECT
public:
    explicit DragnDropScene(DragAndDropManager2 *game);

protected:
    // Authoring: G exports the arrangement as a RivArur file, S as a drag-and-drop file.
    void keyPressEvent(QKeyEvent *event) override;

private:
    DragAndDropManager2 *m_game;
};

class DragAndDropManager2 : public GameController3
{
    Q_OBJECT
public:
    explicit DragAndDropManager2(QObject *parent = nullptr);
    ~DragAndDropManager2() override;

    void setView(QGraphicsView *view);
    void setLessonLayers(const QStringList &layers);
    // Writes the arrangement beside the first title's lesson file with "_new" appended; the
    // path written, empty when nothing could be written.
    QString writeLessonXml(bool rivarur);

    DragnDropScene *scene() const { return m_scene.get(); }
    ExerciseItem2 *exercise() const { return m_exercise; }
    BildItem2 *pictureView() const { return m_pictureView.get(); }
    SolutionItem2 *solution() const { return m_solution; }
    QString resultText() const;
    QString unsolvedText() const;
    bool unsolvedShown() const;
    QList<MapObjectInfo> drawnKeywords() const { return m_drawnKeywords; }
    int total() const { return m_total; }
    int correct() const { return m_correct; }
    int wrong() const { return m_wrong; }
    int unsolved() const { return m_unsolved; }

    bool startLesson() override;
    void endLesson() override;
    void resetRound() override;
    void beginRound() override;
    void showLessonMap() override;
    void handleItemClicked(int id) override;
    void lessonSceneRectChanged(const QRectF &rect) override;
    void lessonViewResized(const QRectF &rect) override;
    void decorateAnchor(Anchor *anchor, const QString &category) override;

public slots:
    void slotAddNode();
    void slotMouseDoubleClick(int id, QString text);

private:
    void placeLessonWindow();
    void fitTargetsIntoFreeRoom();
    void moveToLargestRoom(QWidget *window, const QRectF &region, const QMarginsF &reach);
    // The map part the round's pins and boxes span, and how far their flags and labels reach
    // out from it on screen; false when the round has no targets.
    bool targetRegion(QRectF *region, QMarginsF *reach) const;
    void createExerciseItem();
    DragAndDropModel *modelForRandomTitle() const;
    void placeInTray(NewNode *label);
    // point and box in map image pixels.
    Anchor *createAnchorPair(
        int id, const QString &name, const QString &category, QPointF point, QPointF box);
    void evaluate();
    void toggleSolution();
    void hidePanels();
    void applyLayers(const QStringList &layers);
    QString pictureArchivePath() const;
    QSize imageSize() const;

    std::unique_ptr<DragnDropScene> m_scene;
    std::unique_ptr<Container> m_pictures;
    ExerciseItem2 *m_exercise = nullptr;
    SolutionItem2 *m_solution = nullptr;
    QGraphicsSimpleTextItem *m_resultText = nullptr;
    QGraphicsSimpleTextItem *m_unsolvedText = nullptr;
    std::unique_ptr<BildItem2> m_pictureView;
    QPointer<QAbstractAnimation> m_trayFade;
    std::map<QString, std::unique_ptr<DragAndDropModel>> m_models;
    QList<MapObjectInfo> m_drawnKeywords;
    MapObjectInfo m_current;
    QHash<int, QString> m_largePictures;
    QHash<int, QString> m_thumbnails;
    double m_trayX = 10;
    double m_trayY = 10;
    int m_rowHeight = 0;
    int m_total = 0;
    int m_unsolved = 0;
    int m_correct = 0;
    int m_wrong = 0;
    QStringList m_lessonLayers;
    QList<Anchor *> m_boxAnchors;
    // Owner of the layer table handed to the scene.
    Ebenen m_layerModel;
};
