// The drawing colours: one fixed table of twelve named colours, offered as a drop-down menu
// on a tool button whose face shows the chosen colour.
#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QPixmap>

class QAction;
class QIcon;
class QMenu;
class QToolButton;

// Name → colour, names translated; a QMap, so it iterates in the order of the names.
QMap<QString, QColor> paintColours();
// The colour of a name (case-sensitive), opaque black when the table has none.
QColor paintColour(const QMap<QString, QColor> &table, const QString &name);

class ColorMenu : public QObject
{
    Q_OBJECT
public:
    explicit ColorMenu(QObject *parent = nullptr);
    ~ColorMenu() override;

    void attach(QToolButton *button, const QColor &initial);
    QColor currentColour() const;
    void selectColour(const QColor &colour);
    // Names the entries in the current language, keeping the picked and the default colour.
    void retranslate();
    QMenu *menu() const { return m_menu; }
    QToolButton *button() const { return m_button; }

    static QIcon swatchIcon(const QColor &colour);
    static QPixmap buttonPixmap(const QColor &colour, bool active);

    // The owner assigns the table before attach.
    QMap<QString, QColor> colours;

signals:
    void signalChangePaintColor(QColor colour);

public slots:
    void slotTextColorChanged();
    void slotTextButtonTriggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One entry per table colour in table order; the one of defaultColour is the default.
    void fillMenu(const QColor &defaultColour);
    void showOnButton(const QColor &colour);
    // Whether a press at pos lands on the arrow the button's picture shows, or right of it.
    bool onArrow(const QPoint &pos) const;
    static QColor colourOf(const QAction *action);

    QToolButton *m_button = nullptr;
    QAction *m_current = nullptr;
    // setMenu does not take the menu over.
    QMenu *m_menu = nullptr;
};
