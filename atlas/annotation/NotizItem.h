// Notes: a small frameless window over the map view with a rich-text body, tied by a line to
// a black dot (the anchor) that keeps a map position. The invisible note item is what the
// drawing controller lists, saves and deletes with undo; it hosts the window.
#pragma once

#include "annotation/AbstractContent.h"
#include "mapview/ItemData.h"

#include <QDomElement>
#include <QGraphicsEllipseItem>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class AnchorPointW;
class ArrowW;
class Button;
class ClickLabel;
class HeaderLineEdit;
class NotizWidget;
class QLineEdit;
class QSizeGrip;
class QTextDocument;
class QUrl;
class QVBoxLayout;
class TextBrowser;

class NotizItem5 : public MyAbstractContent
{
    Q_OBJECT
public:
    // parentWidget: the map view the window lives on; null means the first view of the
    // scene the item is added to.
    explicit NotizItem5(QWidget *parentWidget = nullptr, QGraphicsItem *parentItem = nullptr);
    ~NotizItem5() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    QString contentName() const override;
    void drawContent(QPainter *painter, const QRect &target, bool flag) override;
    bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes) override;
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const override;
    int type() const override;

    NotizWidget *noteWidget() const { return m_noteWidget; }
    QGraphicsItem *anchorItem() const;
    void removeNote();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // The window is a Qt child of its map view and outlives the item.
    QPointer<NotizWidget> m_noteWidget;
};

class NotizWidget : public QWidget
{
    Q_OBJECT
public:
    NotizWidget(MyAbstractContent *item, QGraphicsScene *scene, QWidget *parent);
    ~NotizWidget() override;

    void setScene(QGraphicsScene *scene);
    void setTitle(const QString &title);
    QString title() const;
    QLineEdit *titleLineEdit() const;
    QTextDocument *document() const;
    TextBrowser *textBrowser() const { return m_textBrowser; }
    void setLocked(bool locked);
    bool isLocked() const { return locked; }
    bool isMinimised() const { return minimised; }
    void minimize();
    void restore();
    void removeFromScene();
    AnchorPointW *anchorPoint() const { return anchor; }
    QSizeGrip *grip() const { return sizeGrip; }
    QSize restoredSize() const { return restoreSize; }
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const;
    bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes);
    void keepInsideParent();
    void updateLines();

    // Test hooks: the label, button and text widgets of the title bar.
    ClickLabel *lockLabel() const { return lblSchloss; }
    ClickLabel *editLabel() const { return lblEdit; }
    ClickLabel *trashLabel() const { return lblTrash; }
    ClickLabel *minimizeLabel() const { return lblMinimize; }
    Button *titleButton() const { return titleBtn; }

    // Where the edit label and a double-click send the note (the main window's note editor);
    // without one, editing does nothing.
    static void setEditHandler(std::function<void(NotizWidget *)> handler);
    // Called before a lock or a removal closes the note editor.
    static void setCloseEditorHandler(std::function<void()> handler);
    static void closeEditor();

signals:
    void signalTitleChanged(QString title);

public slots:
    void slotClickedItem(int id);

private slots:
    void slotAnchorClicked(const QUrl &url);
    void slotHoverMoveLink(bool isLink);
    void slotTitleChangeBtnClicked();
    void slotResizeToContent();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void applyStyle();
    void checkLink(const QPoint &pos);

    QSizeGrip *sizeGrip = nullptr;
    QPointer<QGraphicsScene> scene;
    QSize restoreSize = QSize(-1, -1);
    int restoreMinimumHeight = 0;
    QPixmap unlockedPixmap;
    QPixmap lockedPixmap;
    bool minimised = false;
    bool locked = false;
    AnchorPointW *anchor = nullptr;
    QDomElement pendingAnchorElement;
    ItemXmlSizes pendingSizes;
    QPointer<MyAbstractContent> item;

    QVBoxLayout *verticalLayout_5 = nullptr;
    QWidget *header = nullptr;
    HeaderLineEdit *lineEdit = nullptr;
    Button *titleBtn = nullptr;
    ClickLabel *lblSchloss = nullptr;
    ClickLabel *lblEdit = nullptr;
    ClickLabel *lblTrash = nullptr;
    ClickLabel *lblMinimize = nullptr;
    QWidget *widget1 = nullptr;
    QWidget *widget = nullptr;
    QWidget *widget_2 = nullptr;
    TextBrowser *m_textBrowser = nullptr;
};

class AnchorPointW : public QGraphicsEllipseItem, public ItemData
{
public:
    explicit AnchorPointW(NotizWidget *note);
    ~AnchorPointW() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    int type() const override;
    bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes) override;
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const override;

    void updateLines();
    void removeLines();
    QGraphicsItem *firstLine() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QList<ArrowW *> lines;
    QPointF pressPos;
    QPointF pressItemPos;
    bool moved = false;
};

// Links in notes open only on the web and by mail; anything else (local files, programs)
// is refused. Returns whether the link was handed to the desktop.
bool openNoteLink(const QUrl &url);
bool isOpenableNoteLink(const QUrl &url);
