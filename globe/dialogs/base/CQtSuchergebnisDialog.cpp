#include "dialogs/base/CQtSuchergebnisDialog.h"

#include "dialogs/base/CSimpleTableWidget.h"
#include "engine/CG3D_Engine.h"
#include "engine/PlaceSearch.h"
#include "server/CQGL_TPX_Network.h"
#include "server/CountryNames.h"
#include "server/ReplyOutcome.h"
#include "server/SOrt.h"
#include "server/ServerMessage.h"
#include "ui_CQtSuchergebnisDialog.h"
#include "util/TextTable.h"

#include <QEvent>
#include <QNetworkReply>
#include <QTableWidget>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

constexpr int kPlaceBit = 0x1000000;
constexpr int kMaxRows = 1000;

QString TableText(unsigned id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

CQtSuchergebnisDialog::CQtSuchergebnisDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtSuchergebnisDialog)
{
    // The fold button is a plain button: with no button to click, SlotMaximize unfolds
    // through SlotMinimize, so a whiteboard search never stays folded.
    mUi->setupUi(this);
}

CQtSuchergebnisDialog::~CQtSuchergebnisDialog() = default;

void CQtSuchergebnisDialog::Init(CQGL_TPX_Network *client, CG3D_Engine *engine)
{
    mClient = client;
    mEngine = engine;
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (client)
        connect(client, SIGNAL(SignalTownSearchData(QByteArray *)), this,
            SLOT(SlotTownSearchData(QByteArray *)));
    connect(
        mUi->BeendenButton, &QPushButton::clicked, this, &CQtSuchergebnisDialog::SlotBeendenButton);
    connect(mUi->sortName, &QRadioButton::clicked, this, &CQtSuchergebnisDialog::SlotSortName);
    connect(mUi->sortSize, &QRadioButton::clicked, this, &CQtSuchergebnisDialog::SlotSortSize);
    connect(
        mUi->sortCountry, &QRadioButton::clicked, this, &CQtSuchergebnisDialog::SlotSortCountry);
    if (mParent) {
        connect(this, SIGNAL(SignalCloseWhiteboardControl()), mParent,
            SLOT(SlotCloseWhiteboardControl()));
        connect(
            this, SIGNAL(SignalSuchergebnisClicked()), mParent, SLOT(SlotSuchergebnisClicked()));
    }
    mTable = std::make_unique<CSimpleTableWidget>();
    mTable->mOwner = this;
    mTable->Init(mUi->SuchErgTableWidget);
    mUi->sortSize->setChecked(true);
    mSortMode = 2;
    mTable->HideRowHeader();
    SetHeaders();
    connect(mUi->hideButton, &QPushButton::clicked, this, &CQtStandardDialog::SlotMinimize);
    connect(mUi->closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void CQtSuchergebnisDialog::ClearTable()
{
    if (!mTable)
        return;
    mTable->Clear();
    mUi->SuchErgTableWidget->clearSpans();
    // Clearing takes the headers too: an empty list would be headed by bare numbers.
    SetHeaders();
}

void CQtSuchergebnisDialog::SetHeaders()
{
    if (mTable)
        mTable->SetHeaderLabels({TableText(104), TableText(108), TableText(106)});
}

void CQtSuchergebnisDialog::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    if (language != 0 && language != 1)
        return;
    mUi->WindowTitle->setText(TableText(1500));
    mUi->groupBoxSort->setTitle(TableText(1501));
    mUi->sortName->setText(TableText(1504));
    mUi->sortSize->setText(TableText(1505));
    mUi->sortCountry->setText(TableText(1502));
    mUi->BeendenButton->setText(TableText(1503));
    SetHeaders();
}

void CQtSuchergebnisDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

int CQtSuchergebnisDialog::SizeClass(unsigned p)
{
    if (p > 1000000)
        return 0;
    if (p > 500000)
        return 1;
    if (p > 250000)
        return 2;
    if (p > 100000)
        return 3;
    if (p > 50000)
        return 4;
    if (p > 20000)
        return 5;
    return 6;
}

QByteArray CQtSuchergebnisDialog::SearchRequestText(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    for (int i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Only ASCII letters change, as the C library's mapping does.
        if (c < 0x80)
            bytes[i] = char(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return bytes;
}

void CQtSuchergebnisDialog::SlotSucheButton(bool, const QString &text)
{
    mSearchText = text;
    mUi->sortSize->setChecked(true);
    mUi->sortCountry->setChecked(false);
    mUi->sortName->setChecked(false);
    mSortMode = 2;
    const QByteArray request = SearchRequestText(text);
    if (request.isEmpty() || !mClient)
        return;
    // Before the server is known a search cannot go; the cause is the one that kept it unknown.
    if (!mClient->ServerKnown()) {
        ShowSearchFailed(mClient->mNoServerText ? mClient->mNoServerText : kTextServerUnreachable);
        return;
    }
    mClient->ReceiveTownSearchAnswer(request.constData());
    // The client passes on answers only; a search that fails would leave the list empty
    // without a word, so the dialog watches its request and says that the server was not
    // reached.
    mPendingSearch = mClient->mIdTownSearch;
    if (!mPendingSearch) {
        ShowSearchFailed(kTextServerUnreachable);
        return;
    }
    QNetworkReply *reply = mPendingSearch;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (mPendingSearch != reply)
            return;
        mPendingSearch.clear();
        const EReplyOutcome outcome = ClassifyReply(reply);
        if (outcome != EREPLY_ANSWERED)
            ShowSearchFailed(ReplyFailureText(outcome));
    });
}

void CQtSuchergebnisDialog::ShowSearchFailed(unsigned int text)
{
    if (!mTable)
        return;
    mTable->Clear();
    mUi->SuchErgTableWidget->clearSpans();
    mTable->SetColumnWidths({150, 120, 80, 0});
    const QString message = TableText(text);
    mTable->SetTextWithValue(0, 0, -1, message)->setToolTip(message);
    // The message is longer than the three columns together: it spans them and wraps, without
    // changing the columns of real hits.
    mTable->SpanWrappedRow(0, 3);
    ShowSuchErgebnisPlatz(1);
    SetHeaders();
}

void CQtSuchergebnisDialog::SlotTownSearchData(QByteArray *data)
{
    std::unique_ptr<QByteArray> owned(data);
    mPendingSearch.clear();
    if (!mEngine || !mTable)
        return;
    const int type
        = data ? mEngine->ProcessCacheData(data->constData(), data->size(), nullptr) : EMSG_NONE;
    // A reply that is no search answer, or one that came short, leaves nothing to list: the
    // search failed, which is not the same as finding nothing.
    if (type != EMSG_TOWN_SEARCH || !mEngine->mTownSearchResult.mWhole) {
        ShowSearchFailed(kTextReplyUnreadable);
        return;
    }
    mTable->Clear();
    mUi->SuchErgTableWidget->clearSpans();
    mTable->SetColumnWidths({150, 120, 80, 0});
    COrtSuchErgebnis &result = mEngine->mTownSearchResult;
    int row = 0;
    for (const SOrt *town = result.GetFirst(); town; town = result.GetNext(), ++row) {
        mTable->SetTextWithValue(row, 0, row, QString::fromLatin1(town->mName ? town->mName : ""));
        mTable->SetText(row, 1, TableText(128 + unsigned(SizeClass(town->mPopulation))));
        const char code[3] = {town->mCountry[0], town->mCountry[1], 0};
        mTable->SetText(row, 2, QString::fromLatin1(GetCountryName(code).c_str()));
        mTable->SetText(row, 3, QString("%1").arg(town->mPopulation, 10, 10, QChar('0')));
    }
    // The country column grows to its longest name; at its 80 pixels it cut "Deutschland".
    QTableWidget *table = mUi->SuchErgTableWidget;
    table->resizeColumnToContents(2);
    table->setColumnWidth(2, std::max(table->columnWidth(2), 80));
    // An empty answer says so in the table; its row leads nowhere.
    if (ShowSuchErgebnisPlatz(row) == 0)
        mTable->SetTextWithValue(0, 0, -1,
            mLanguage == 1 ? QStringLiteral("No town or place found")
                           : QStringLiteral("Kein Ort gefunden"));
    SetHeaders();
}

int CQtSuchergebnisDialog::ShowSuchErgebnisPlatz(int row)
{
    if (FindLayoutLabels(mSearchText.toLatin1().constData()) <= 0)
        return row;
    for (int id = FirstFoundLabel(); id >= 0 && row < kMaxRows; id = NextFoundLabel()) {
        // Place names are in the label fonts' code page, category names in the text table's
        // UTF-8, whatever the desktop's locale.
        mTable->SetTextWithValue(row, 0, id | kPlaceBit, QString::fromLatin1(GetLabelText(id)));
        std::string category;
        GetLayoutLabelCategory(id, &category);
        if (!category.empty())
            mTable->SetText(row, 1, QString::fromUtf8(category.c_str()));
        ++row;
    }
    return row;
}

void CQtSuchergebnisDialog::SortTable(int column, Qt::SortOrder order)
{
    // The item order is program-wide: left on the main menu's page numbers it would compare
    // names and countries as numbers, and no row would move. The menu's order is put back.
    const int before = CG3D_TableWidgetItem::GetSortMode();
    CG3D_TableWidgetItem::SetSortMode(0);
    mUi->SuchErgTableWidget->sortItems(column, order);
    CG3D_TableWidgetItem::SetSortMode(before);
}

void CQtSuchergebnisDialog::SlotSortName(bool)
{
    if (mSortMode == 1)
        return;
    SortTable(0, Qt::AscendingOrder);
    mSortMode = 1;
}

void CQtSuchergebnisDialog::SlotSortSize(bool)
{
    if (mSortMode == 2)
        return;
    SortTable(3, Qt::DescendingOrder);
    mSortMode = 2;
}

void CQtSuchergebnisDialog::SlotSortCountry(bool)
{
    if (mSortMode == 3)
        return;
    SortTable(2, Qt::AscendingOrder);
    mSortMode = 3;
}

void CQtSuchergebnisDialog::SlotTableCellClicked(int row, int)
{
    const int value = mTable ? mTable->GetItemValue(row, 0) : -1;
    if (mEngine && value >= 0) {
        if (value & kPlaceBit) {
            const int id = value & 0xFFFFFF;
            double lon = 0, lat = 0;
            if (GetLayoutLabelPosition(id, &lon, &lat)) {
                mEngine->GotoLongLat(lon, lat);
                mEngine->SetHeightKm(2.0 * GetLayoutLabelMinAltitude(id));
                HighlightLayoutLabel(id, true);
            }
        } else if (const SOrt *town = mEngine->mTownSearchResult.GetAt(value)) {
            mEngine->GotoLongLat(town->mLongitude, town->mLatitude);
            mEngine->SetHeightKm(40);
        }
    }
    emit SignalSuchergebnisClicked();
    emit SignalCloseWhiteboardControl();
    emit SignalRedraw();
}

void CQtSuchergebnisDialog::SlotBeendenButton(bool)
{
    CloseDialog();
}
