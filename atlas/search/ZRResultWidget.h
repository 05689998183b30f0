#pragma once

#include "search/ResultWidget5.h"

class QButtonGroup;
struct BrowserViewState;

// The edition's result window: scope buttons, the search entry and the close behaviour.
class ZRResultWidget : public ResultWidget5
{
    Q_OBJECT
public:
    explicit ZRResultWidget(QWidget *parent = nullptr);
    ~ZRResultWidget() override;

    void search(const QString &text);
    void resetCurrentMapResults();
    void setForceNextSearch(bool force) { forceNextSearch = force; }
    bool isForceNextSearch() const { return forceNextSearch; }
    void centerInMainWindow() override;
    QButtonGroup *scopeButtonGroup() const { return scopeButtons; }
    QString lastSearchText() const { return searchText; }
    // The search text and scope, kept across a catalogue reload.
    void saveState(BrowserViewState *state) const;
    void restoreState(BrowserViewState *state);

public slots:
    void slotTopBarSucheButtonClicked(int id);
    void slotSuchen();
    void slotClose() override;

private:
    QButtonGroup *scopeButtons = nullptr;
    QString searchText;
    bool forceNextSearch = false;
};

// Ends the search-hit outline of the active view (and of the other one in split view).
void endSearchHighlights();
