// Town search results: the data server's towns for the search text, then the globe's place
// labels that match it; sortable by name, size or country; a click turns the globe there.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <QPointer>

#include <memory>

class CG3D_Engine;
class CQGL_TPX_Network;
class CSimpleTableWidget;
class QByteArray;
class QNetworkReply;
class Ui_CQtSuchergebnisDialog;

class CQtSuchergebnisDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtSuchergebnisDialog(QWidget *parent);
    ~CQtSuchergebnisDialog() override;

    void Init(CQGL_TPX_Network *client, CG3D_Engine *engine);
    void ClearTable();
    void SetLanguage(int language) override;
    // Place rows from row on, for the stored search text; never past row 1000.
    int ShowSuchErgebnisPlatz(int row);

    // Size class 0 (over a million) to 6 (20000 and fewer) of a population.
    static int SizeClass(unsigned population);
    // The search text as it is sent: first byte upper case, the others lower case.
    static QByteArray SearchRequestText(const QString &text);

    std::unique_ptr<Ui_CQtSuchergebnisDialog> mUi;
    std::unique_ptr<CSimpleTableWidget> mTable;
    CQGL_TPX_Network *mClient = nullptr;
    CG3D_Engine *mEngine = nullptr;
    QString mSearchText;
    int mSortMode = 2;

signals:
    void SignalRedraw();
    void SignalCloseWhiteboardControl();
    void SignalSuchergebnisClicked();

public slots:
    void SlotTableCellClicked(int row, int column);
    void SlotSucheButton(bool, const QString &text);
    void SlotSortSize(bool);
    void SlotSortName(bool);
    void SlotSortCountry(bool);
    void SlotItemSelectionChanged() { }
    void SlotTownSearchData(QByteArray *data);
    void SlotBeendenButton(bool);

protected:
    void changeEvent(QEvent *event) override;

private:
    // Sorts by the texts of a column, umlauts folded.
    void SortTable(int column, Qt::SortOrder order);
    // The column headers of the language, shown on an empty table as well.
    void SetHeaders();
    // The search's answer cannot come or be read: the table says why (the text table's
    // sentence), then lists the matching places.
    void ShowSearchFailed(unsigned int text);

    // The town search on its way; an answer that ends in an error leaves the client silent.
    QPointer<QNetworkReply> mPendingSearch;
};
