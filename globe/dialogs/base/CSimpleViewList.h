// Wraps one QListView over a string list model; no dialog of the program builds one yet.
#pragma once

#include <QStringList>
#include <QWidget>

class QListView;
class QModelIndex;
class QStringListModel;

class CSimpleViewList : public QWidget
{
    Q_OBJECT
public:
    explicit CSimpleViewList(QObject *owner);
    ~CSimpleViewList() override;

    // Connects the view's clicked(const QModelIndex&) to the owner's SlotListItemClicked.
    void Init(QListView *view);
    // Changes the texts only; Update hands them to the view.
    int AddString(const QString &text);
    void Clear();
    void Update();

    QListView *mView = nullptr;
    QStringListModel *mModel = nullptr;
    QStringList mStrings;
    QObject *mOwner = nullptr;

public slots:
    void SlotClicked(QModelIndex index);
    void SlotActivated(QModelIndex index);
};
