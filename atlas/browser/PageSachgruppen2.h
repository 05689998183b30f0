// The subject-group tab of the overview window: the groups in the top bar, the subgroups of
// the one selected group in the table, and the maps of the chosen subgroup in the views.
#pragma once

#include "browser/ContentHelper2.h"

#include <QWidget>

class MyListModel;

namespace Ui {
class PageSachgruppen2;
}

class PageSachgruppen2 : public QWidget, public ContentHelper2
{
    Q_OBJECT
public:
    explicit PageSachgruppen2(QWidget *parent = nullptr);
    ~PageSachgruppen2() override;

    void updateContent(int row) override;
    int topKeyOfMap(const QString &id) override;
    QString tableTitleOfMap(const QString &id) override;
    void fillTable(int group) override;
    int topRowOfKey(int group) override;
    MapGroup mapGroupOf(const QString &id) override;
    void topKeySelected(int key) override;
    int tableRowOfKey(int group) override;
    void topTableSynced(int) override { }

    void applyStyle();
    void retranslate();
    void fillTableRows(MyListModel *model, int group, const QStringList &subgroups);

    Ui::PageSachgruppen2 *ui;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
