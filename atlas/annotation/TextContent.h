// The rich-text annotation of the text tool: laid out and painted character by character,
// on straight lines or along a cubic curve.
#pragma once

#include "annotation/AbstractContent.h"

#include <QColor>
#include <QList>
#include <QPainterPath>

// Forward declarations are enough because BezierCubicItem and QTextDocument appear here only as
// pointers and QFont only in signatures. A caller of textFont() has to include the QFont header
// itself.
class BezierCubicItem;
class QFont;
class QTextDocument;

// The html and shapePath properties name no NOTIFY signal, so code that watches properties is not
// told when they change. hasShape and shapeEditing each name one, and hasShape has no WRITE
// function.
class TextContent : public MyAbstractContent
{
    Q_OBJECT
    Q_PROPERTY(QString html READ toHtml WRITE setHtml)
    Q_PROPERTY(bool hasShape READ hasShape NOTIFY signalNotifyHasShape)
    Q_PROPERTY(
        bool shapeEditing READ isShapeEditing WRITE setShapeEditing NOTIFY signalNotifyShapeEditing)
    Q_PROPERTY(QPainterPath shapePath READ shapePath WRITE setShapePath)
public:
    explicit TextContent(
        bool fadeIn, QGraphicsScene *scene = nullptr, QGraphicsItem *parent = nullptr);
    ~TextContent() override;

    static QString placeholderText();

    QString contentName() const override;
    void drawContent(QPainter *painter, const QRect &target, bool flag) override;
    int contentHeightForWidth(int width) const override;
    bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes) override;
    // The element is passed by value, but copies of a QDomElement share one node, so attributes
    // and children added to it land in the caller's document.
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const override;
    void selectionChanged(bool selected) override;
    int type() const override;

    QString toPlainText() const;
    void setPlainText(const QString &text);
    void setDefaultFont(const QFont &font);
    QFont textFont() const;
    QColor textColor() const { return m_textColor; }
    // Only stores the colour; it neither lays the text out again nor asks for a repaint.
    void setTextColor(const QColor &colour) { m_textColor = colour; }
    void scaleText(float factor);
    void applyBaseHeight();
    void updateTextLayout();
    QRectF textRect() const { return m_textRect; }
    int shakeRadius() const { return m_shakeRadius; }
    BezierCubicItem *shapeEditor() const { return m_shapeEditor; }

    // Kept by the text tool panel while the text is edited.
    QString rememberedText;

signals:
    void signalNotifyHasShape(bool);
    void signalNotifyShapeEditing(bool);

public slots:
    QString toHtml() const;
    void setHtml(const QString &htmlCode);
    bool hasShape() const;
    void clearShape();
    bool isShapeEditing() const;
    void setShapeEditing(bool enabled);
    QPainterPath shapePath() const;
    void setShapePath(const QPainterPath &path);

private slots:
    void slotShakeLess();
    void slotShakeMore();

private:
    // Has no default, unlike m_shapeEditor, so the constructor must set it before anything reads
    // it.
    QTextDocument *textDocument;
    QList<QRectF> blockRects;
    QRectF m_textRect;
    int textMargin = 4;
    int m_shakeRadius = 0;
    // Null until an editor is assigned; shapeEditor() hands it out unchecked, so callers must test
    // it.
    BezierCubicItem *m_shapeEditor = nullptr;
    QPainterPath shapePathValue;
    QRectF shapeRect;
    QColor m_textColor;
};
