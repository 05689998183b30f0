/*
 * Returns the view state to "nothing chosen": numbers -1, texts empty.
 */
#include "core/BrowserViewState.h"

void BrowserViewState::reset()
{
    empty = true;
    page = row1 = row2 = row3 = spare = viewMode = resultFilter = -1;
    entryKey.clear();
    coverKey.clear();
    searchText.clear();
    mapId1.clear();
    mapId2.clear();
}
