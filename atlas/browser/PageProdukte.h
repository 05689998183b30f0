// The editions tab of the overview window: the editions of the edition list as one strip
// of covers with the running one selected; choosing another asks and hands the switch to
// the edition manager.
#pragma once

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

class FlickCharm;
class HighlightScrollBar;
class ProduktListview;
class QAbstractItemView;

class PageProdukte : public QWidget
{
    Q_OBJECT
public:
    explicit PageProdukte(QWidget *parent = nullptr);
    ~PageProdukte() override;

    void refresh();
    void retranslate();
    void selectCurrent();
    void highlightItem(QAbstractItemView *view, const QModelIndex &index);
    QAbstractItemView *listView() const;

    HighlightScrollBar *scrollBar = nullptr;
    FlickCharm *flick = nullptr;
    ProduktListview *produktAktiv = nullptr;
    QWidget *wProduktAktiv = nullptr;
    bool rehighlight = false;

signals:
    void signalApply(const QString &id, int buttonId);

public slots:
    void slotAktivProductClicked(const QModelIndex &index);
    void slotScrollBarValueChanged(int value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStringList m_ids;
};
