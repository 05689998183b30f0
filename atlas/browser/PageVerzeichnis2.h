// The contents tab of the overview window: the topics of the contents index in the top
// bar, the subtopics of all topics in the table, and the maps of the chosen subtopic in
// the views below.
#pragma once

#include "browser/ContentHelper2.h"

#include <QWidget>

class MyListModel;

namespace Ui {
class PageVerzeichnis2;
}

class PageVerzeichnis2 : public QWidget, public ContentHelper2
{
    Q_OBJECT
public:
    explicit PageVerzeichnis2(QWidget *parent = nullptr);
    ~PageVerzeichnis2() override;
    // The form's set-up shared with the double-pages page, which uses the same form: build,
    // scale, top bar flowing down, views wired to the page base.
    static void setUpForm(QWidget *page, ContentHelper2 *helper, Ui::PageVerzeichnis2 *ui);

    void updateContent(int row) override;
    int topKeyOfMap(const QString &id) override;
    QString tableTitleOfMap(const QString &id) override;
    void fillTable(int key) override;
    int topRowOfKey(int topic) override;
    MapGroup mapGroupOf(const QString &id) override;
    int tableRowOfKey(int topic) override;

    void applyStyle();
    void retranslate();
    void fillTableRows(MyListModel *model, int topic, const QStringList &subtopics);

    Ui::PageVerzeichnis2 *ui;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
