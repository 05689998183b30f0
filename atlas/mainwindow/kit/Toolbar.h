// The floating main toolbar: a vertical header strip and fifteen command buttons. A click
// goes out as its command id; the toolbar keeps the split-view buttons in line with the
// split state, shows whether the shown map is a favourite and folds sideways to its header.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <QMap>
#include <memory>

class Button;
class HeaderWidgetV;
class QButtonGroup;
class UtilsItem;

// What the toolbar asks of the program around it; the shell installs one at start.
class ToolbarHost
{
public:
    virtual ~ToolbarHost() = default;
    virtual bool websiteAllowed() const = 0;
    virtual bool isFavorite(const QString &mapId) const = 0;
    // Ends the coupled zoom of the split views, if they are coupled.
    virtual void uncoupleViews() = 0;
};

class Toolbar : public ZRWidget
{
    Q_OBJECT
public:
    // Command ids of the buttons; the main window's dispatcher acts on them.
    enum Command {
        History = 0,
        SaveScene = 1,
        Bookmark = 2,
        AddMap = 3,
        RemoveMap = 4,
        MapBrowser = 5,
        SyncMap = 6,
        VerticalView = 8,
        HorizontalView = 9,
        View3D = 10,
        Globe = 11,
        Website = 12,
        Coach = 13,
        WindowLayout = 15,
        WindowLayoutArrow = 16,
        FoldLabel = 17,
        Exercises = 18,
        SceneLoaded = 5731,
    };

    explicit Toolbar(QWidget *parent = nullptr);
    ~Toolbar() override;

    void updateButtons(int command);
    void setMapId(const QString &id);
    QString mapId() const { return m_mapId; }
    void updateFavorite();
    void setFolded(bool fold);
    void toggleFolded();
    void retranslate();

    static void setHost(ToolbarHost *host);

    UtilsItem *item(const QString &name) const;
    Button *button(int command) const;
    QButtonGroup *orientationGroup() const { return m_orientationGroup.get(); }
    HeaderWidgetV *header() const { return m_header; }

signals:
    void signalClickedItem(int id);

public slots:
    void slotClickedItem(int id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setSplitState();
    void setUnsplitState();
    QString bookmarkToolTip() const;

    std::unique_ptr<QButtonGroup> m_commandGroup;
    std::unique_ptr<QButtonGroup> m_splitGroup;
    std::unique_ptr<QButtonGroup> m_orientationGroup;
    QString m_mapId;
    HeaderWidgetV *m_header;
    QWidget *m_body;
    QMap<QString, UtilsItem *> m_items;
    int m_foldedWidth = 0;
    int m_foldedHeight = 0;
    int m_savedMinimumWidth = 0;
};
