#ifndef BROWSERVIEWSTATE_H
#define BROWSERVIEWSTATE_H

#include <QString>

// The user's place in the browsing windows, kept while the catalogues are reloaded.
struct BrowserViewState
{
    BrowserViewState() { reset(); }
    void reset();

    bool empty = true;
    int page = -1;
    int row1 = -1;
    int row2 = -1;
    int row3 = -1;
    int spare = -1;
    int viewMode = -1;
    QString entryKey;
    QString coverKey;
    QString searchText;
    int resultFilter = -1;
    QString mapId1;
    QString mapId2;
};

#endif // BROWSERVIEWSTATE_H
