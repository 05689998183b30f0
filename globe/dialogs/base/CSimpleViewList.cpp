/*
 * Keeps a list of strings and copies it into a model that the list view shows. Changes to the
 * strings become visible only when Update passes the whole list on.
 */
#include "dialogs/base/CSimpleViewList.h"

#include "util/MessageBoxes.h"

#include <QListView>
#include <QStringListModel>

#include <sstream>

CSimpleViewList::CSimpleViewList(QObject *owner)
    : mOwner(owner)
{
}

CSimpleViewList::~CSimpleViewList()
{
    // The model has no parent and a view does not own its model, so it is deleted here.
    delete mModel;
}

void CSimpleViewList::Init(QListView *view)
{
    if (!view)
        return;
    mView = view;
    mModel = new QStringListModel;
    view->setModel(mModel);
    // Shows strings that were added before Init.
    mModel->setStringList(mStrings);
    connect(view, SIGNAL(clicked(const QModelIndex &)), mOwner,
        SLOT(SlotListItemClicked(const QModelIndex &)));
}

int CSimpleViewList::AddString(const QString &text)
{
    mStrings.append(text);
    return 0;
}

void CSimpleViewList::Clear()
{
    mStrings.clear();
}

void CSimpleViewList::Update()
{
    if (mModel)
        mModel->setStringList(mStrings);
}

void CSimpleViewList::SlotClicked(QModelIndex index)
{
    std::ostringstream s;
    s << "Index clicked:" << index.row();
    ShowMessageBoxStream(s);
}

void CSimpleViewList::SlotActivated(QModelIndex)
{
    ShowMessageBox("SlotActivated");
}
