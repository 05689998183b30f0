/*
 * Builds a tool panel from a group chooser, four exclusive size buttons and a stack of legend
 * pages, and turns clicks into page changes or signals. A page is known by a number that forms
 * part of its object name, "page_item" plus the number. The chooser can store that number as item
 * data, so chooser position, page number and stack index may all differ. A chosen group goes from
 * its position through pageNumberAt() to showPage(), which looks the page up by name. Size clicks
 * leave the panel as signalItemSize.
 */
#include "catalogue/WirtschaftTabMenu.h"

#include "catalogue/LegendePage.h"
#include "drawing/PanelTools.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "ui_HeaderWidget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSizeGrip>
#include <QStackedWidget>

WirtschaftTabMenu::WirtschaftTabMenu(QWidget *parent)
    : ZRWidget(QStringLiteral("stempelwidget"), parent)
{
    freePosition = true;
    centerWhenUnplaced = true;
    setAutoFillBackground(true);
    resize(498, 646);
    static const char *const names[4]
        = {"verticalLayout_3", "verticalLayout_2", "verticalLayout_5", "verticalLayout"};
    panels::Frames frames = panels::buildFrames(this, names);
    m_header = new HeaderWidget(frames.inner);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    frames.innerLayout->addWidget(m_header);

    auto *tab = new QWidget(frames.inner);
    tab->setObjectName(QStringLiteral("tab"));
    auto *grid = new QGridLayout(tab);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(5);
    grid->setContentsMargins(0, 10, 0, 10);
    auto label = [tab](const char *name) {
        auto *l = new QLabel(tab);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    grid->addWidget(label("lbld1"), 0, 0);
    m_groupLabel = label("label");
    grid->addWidget(m_groupLabel, 0, 1);
    m_comboBox = new QComboBox(tab);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Spans columns 2 to 7, above the size buttons in columns 2 to 5 and the spacer in column 6.
    grid->addWidget(m_comboBox, 0, 2, 1, 6);
    grid->addWidget(label("lbld2"), 0, 8);
    auto *line = new QWidget(tab);
    line->setObjectName(QStringLiteral("wTrenner_2"));
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    line->setFixedHeight(1);
    grid->addWidget(line, 1, 0, 1, 9);
    grid->addWidget(label("lbld3"), 2, 0);
    m_sizeLabel = label("label_2");
    grid->addWidget(m_sizeLabel, 2, 1);
    for (int i = 0; i < 4; ++i) {
        m_sizeButtons[i] = new Button(tab);
        // Names and captions count from 1 but group ids from 0: btnPx3 shows "3" and reports id 2,
        // which is Bold.
        m_sizeButtons[i]->setObjectName(QStringLiteral("btnPx%1").arg(i + 1));
        m_sizeButtons[i]->setCheckable(true);
        m_sizeButtons[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_sizeButtons[i]->setText(QString::number(i + 1));
        m_sizeButtons[i]->backgroundColor = skinColor(102);
        m_sizeButtons[i]->textColor = skinColor(120);
        m_sizeButtons[i]->checkedBackgroundColor = skinColor(70);
        grid->addWidget(m_sizeButtons[i], 2, 2 + i);
    }
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 6);
    grid->addWidget(label("lbld4"), 2, 8);
    frames.innerLayout->addWidget(tab);

    m_stack = new QStackedWidget(frames.inner);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setMinimumSize(0, 0);
    frames.innerLayout->addWidget(m_stack, 1);
    // slotClickedItem() takes ids 0 to 2 directly as stack indexes, so these three pages must come
    // first and in this order.
    for (int i = 0; i < 3; ++i)
        addPage(i);
    m_stack->setCurrentIndex(0);

    QList<QLayout *> layouts = frames.layouts;
    layouts << grid;
    MyUI::instance()->scaleLayouts(layouts);
    m_header->ui->lblMinimize->hide();
    m_header->ui->lblClose->show();
    m_header->ui->label->show();
    m_header->connectClicked(this);
    sizeGrip = new QSizeGrip(this);
    frames.innerLayout->addWidget(sizeGrip, 0, Qt::AlignBottom | Qt::AlignRight);

    m_sizeGroup = std::make_unique<QButtonGroup>();
    connect(m_sizeGroup.get(), &QButtonGroup::idClicked, this, &WirtschaftTabMenu::signalItemSize);
    m_sizeGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i)
        m_sizeGroup->addButton(m_sizeButtons[i], i);
    // Sets the start size. The signal this click emits finds no outside receiver yet, so the owner
    // has to read the size through currentSizeId().
    m_sizeButtons[Bold]->click();
    // activated fires on a user's choice and not on setCurrentIndex(), which is why selectGroup()
    // calls showPage() itself.
    connect(m_comboBox, QOverload<int>::of(&QComboBox::activated), this,
        &WirtschaftTabMenu::slotComboxboxActivated);
    updateStyle();
    retranslate();
    resize(0, height());
}

// Defined here because unique_ptr needs the complete QButtonGroup type, which the header only
// forward-declares.
WirtschaftTabMenu::~WirtschaftTabMenu() = default;

void WirtschaftTabMenu::updateStyle()
{
    MyUI::instance()->styleWirtschaftTabMenu(this);
}

void WirtschaftTabMenu::retranslate()
{
    m_sizeButtons[0]->setToolTip(tr("Fein"));
    m_sizeButtons[1]->setToolTip(tr("Halbfett"));
    m_sizeButtons[2]->setToolTip(tr("Fett"));
    m_sizeButtons[3]->setToolTip(tr("Extrafett"));
    m_groupLabel->setText(tr("Gruppe"));
    m_sizeLabel->setText(tr("Größe"));
    m_header->setTitle(tr("Signaturen"));
}

int WirtschaftTabMenu::pageNumberAt(int position) const
{
    // The economy legend stores each group's page number with its chooser item, so a group
    // without page (the register's "Items") does not shift the pages against the chooser.
    const QVariant number = m_comboBox->itemData(position);
    // With stored numbers 0, 2, 3, position 1 gives page 2; an item without a number falls back to
    // its position.
    return number.isValid() ? number.toInt() : position;
}

// Pages are appended to the stack in the order they are added, so page 7 added fourth sits at
// index 3. If no page has the name, the number itself serves as index, and QStackedWidget ignores
// one outside its range.
void WirtschaftTabMenu::showPage(int number)
{
    QWidget *page = m_stack->findChild<QWidget *>(QStringLiteral("page_item%1").arg(number));
    const int index = page ? m_stack->indexOf(page) : -1;
    m_stack->setCurrentIndex(index >= 0 ? index : number);
}

void WirtschaftTabMenu::slotComboxboxActivated(int index)
{
    showPage(pageNumberAt(index));
}

void WirtschaftTabMenu::slotClickedItem(int id)
{
    if (id == 5) {
        // Emitted before close(), so directly connected receivers run while the panel has not been
        // closed yet.
        emit signalClose();
        close();
    } else if (id >= 0 && id <= 2) {
        m_stack->setCurrentIndex(id);
    }
}

void WirtschaftTabMenu::selectGroup(int index)
{
    m_comboBox->setCurrentIndex(index);
    showPage(pageNumberAt(index));
}

// Follows the chooser, not the stack: after slotClickedItem() switched the stack alone,
// currentPageName() may name another page. Returns null when nothing is chosen or the group has no
// page.
LegendePage *WirtschaftTabMenu::currentPage() const
{
    const int position = m_comboBox->currentIndex();
    if (position < 0)
        return nullptr;
    return findChild<LegendePage *>(QStringLiteral("page_item%1").arg(pageNumberAt(position)));
}

int WirtschaftTabMenu::currentSizeId() const
{
    return m_sizeGroup->checkedId();
}

// The stack takes ownership of the page. Numbers must be unique, since the lookup by name returns
// a single match.
LegendePage *WirtschaftTabMenu::addPage(int number)
{
    auto *page = new LegendePage;
    page->setObjectName(QStringLiteral("page_item%1").arg(number));
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    page->setMinimumSize(0, 0);
    m_stack->addWidget(page);
    return page;
}

QString WirtschaftTabMenu::currentPageName() const
{
    QWidget *page = m_stack->currentWidget();
    return page ? page->objectName() : QString();
}
