// Lower half of a list page: the page's maps as cover flow, as the map-title table or, on
// the double-page page, as a page preview, with the view buttons, a map counter and the
// caption over the wheel.
#pragma once

#include <QWidget>

class CfScene;
class KartenTitelWidget3;
class PreviewScene;
class ViewSelection;

namespace Ui {
class ViewsWidgetUi2;
}

class ViewsWidgetUi2 : public QWidget
{
    Q_OBJECT
public:
    explicit ViewsWidgetUi2(QWidget *parent = nullptr);
    ~ViewsWidgetUi2() override;

    // Clicks the view's button, which reports the choice by signalViewSelection.
    void selectView(int id);
    void showView(int id);
    int checkedView() const;
    // Negative position hides the counter; 0 tells the count, above 0 the place.
    void setMapCounter(int position, int count);
    void retranslate();
    void applyStyle();
    PreviewScene *previewScene();
    void addPreviewPage();
    KartenTitelWidget3 *mapTitleWidget() const;
    ViewSelection *viewSelection() const;

    Ui::ViewsWidgetUi2 *ui;
    CfScene *coverFlowScene;
    PreviewScene *preview = nullptr;
    int counterPosition = -1;
    int counterCount = -1;

signals:
    void signalViewSelection(int id);

public slots:
    void slotBack();

private:
    void renderCounter();
    void keepCaptionHeight();
    void lendCaption(bool toPreview);
    static bool s_previewPageBuilt;
};
