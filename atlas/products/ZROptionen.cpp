/*
 * Runs the options page: section buttons switch a stack of pages, and option controls write
 * straight into the application's options or the running edition. Two button groups and the proxy
 * page all report to slotOptionButtonClicked, which tells them apart by id alone. A material
 * folder reaches the edition either through the folder dialog or through the typed path, and both
 * ways reload the catalogues afterwards. The page also works without an application object or a
 * running edition; the parts that depend on them are then skipped or answered with a notice.
 */
#include "products/ZROptionen.h"
#include "ui_ZROptionen2.h"

#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/AppOptions.h"
#include "core/CommandLine.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/PlatformHost.h"
#include "core/ProduktContext.h"
#include "core/Settings.h"
#include "core/ShellHooks.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/LocationSelection.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "products/HomeWidget.h"
#include "products/KartenDLWidget3.h"
#include "products/ProxySettingWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

AppContext *optionenApplication()
{
    return AppContext::instance();
}

ProduktContext *optionenRunningEdition()
{
    // The tests build on each other: the application must exist before its product context is
    // asked for, and the context must have a current edition. Callers therefore get either a
    // usable edition or null, and have to check for null.
    AppContext *app = optionenApplication();
    return app && PlatformHost::current()->hasProdukt() && app->produkt()->hasCurrentEdition()
        ? app->produkt()
        : nullptr;
}

} // namespace

ZROptionen::ZROptionen(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ZROptionen2>())
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout_5, ui->horizontalLayout, ui->verticalLayout,
        ui->verticalLayout_7, ui->horizontalLayout_6, ui->verticalLayout_10, ui->horizontalLayout_2,
        ui->verticalLayout_4, ui->verticalLayout_8, ui->verticalLayout_3, ui->verticalLayout_6,
        ui->gridLayout, ui->horizontalLayout_5, ui->verticalLayout_2, ui->verticalLayout_9});
    m_proxySettings = ui->proxySettings;
    // The exclusive group below can mark the current section only on checkable buttons.
    for (Button *button : ui->wButtons->findChildren<Button *>()) {
        button->setCheckable(true);
        button->textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        button->indicatorVisible = true;
    }
    AppContext *app = optionenApplication();
    const double scale = app ? app->scale() : 1.0;
    const QPixmap icon = IconStore::icon(QStringLiteral("app_icon"));
    // The width follows the display scale: 32 pixels at scale 1.0 and 48 at 1.5. A missing icon
    // leaves the label as the form defines it.
    if (!icon.isNull())
        ui->lblAppIcon->setPixmap(icon.scaledToWidth(int(32 * scale), Qt::SmoothTransformation));
    ui->lblAppName->setText(
        QStringLiteral("<h2>") + QCoreApplication::applicationName() + QStringLiteral("</h2>"));
    // A text view shows the cursor on its viewport, so setting it on the widget itself would not
    // replace the text cursor.
    ui->impressumText->viewport()->setCursor(Qt::ArrowCursor);
    showImprint();
    loadTermsText();

    m_optionGroup = new QButtonGroup(this);
    // A button group is exclusive by default, which would let one check box clear the other. This
    // group serves only to deliver the ids.
    m_optionGroup->setExclusive(false);
    m_optionGroup->addButton(ui->cbLastSzene, LastScene);
    m_optionGroup->addButton(ui->cbCheckUpdateAtStart, UpdateAtStart);
    m_optionGroup->addButton(ui->btnMaterialPath, ChoosePath);
    m_optionGroup->addButton(ui->btnApply, ApplyPath);
    connect(m_optionGroup, &QButtonGroup::idClicked, this, &ZROptionen::slotOptionButtonClicked);
    if (app) {
        // setChecked() does not emit idClicked, so filling in the stored values does not write
        // them back to the options.
        ui->cbLastSzene->setChecked(app->options()->openLastScene());
        ui->cbCheckUpdateAtStart->setChecked(app->options()->autoUpdate());
    }
    // The reset of the window places is asked for anew in every run.
    ui->cbDeleteConf->setChecked(false);
    ui->cbDeleteConf->show();
    ui->label_10->hide();
    connect(
        ui->materialPath, &QLineEdit::returnPressed, this, &ZROptionen::slotMaterialPathChanged);
    if (ProduktContext *edition = optionenRunningEdition())
        showMaterialPath(edition->materialPath());

    m_pageGroup = new QButtonGroup(this);
    m_pageGroup->setExclusive(true);
    m_pageGroup->addButton(ui->btnUber, About);
    m_pageGroup->addButton(ui->btnStart, Start);
    m_pageGroup->addButton(ui->btnLizenz, Terms);
    m_pageGroup->addButton(ui->btnProxySetting, Network);
    m_pageGroup->addButton(ui->btnDSGVO, Privacy);
    connect(m_pageGroup, &QButtonGroup::idClicked, this, &ZROptionen::slotOptionButtonClicked);
    // A real click marks the button and also runs the slot, which fills the settings page and
    // brings it to the front. It has to follow the connection above, or the page would stay
    // unfilled.
    ui->btnStart->click();
    // The proxy page reports 0 (test started) and 5 (applied or cancelled): neither selects
    // a section here.
    connect(m_proxySettings, &ProxySettingWidget::signalClickedItem, this,
        &ZROptionen::slotOptionButtonClicked);
    retranslate();
    MyUI::instance()->styleOptionen(ui.get());
}

ZROptionen::~ZROptionen()
{
    // The box is read when the page is destroyed, so a tick that is taken back before the program
    // ends has no effect. The form is still alive here, because members are destroyed after the
    // destructor body.
    if (!ui->cbDeleteConf->isChecked())
        return;
    // Every tool window is placed anew at the next start.
    Settings top;
    for (const QString &group : windowGroups())
        top.remove(group);
}

QStringList ZROptionen::windowGroups()
{
    // These names must match the settings groups the windows write to. A tool window whose group
    // is missing here keeps its old place after the reset.
    return {QStringLiteral("homewidget"), QStringLiteral("produktauswahlwidget"),
        QStringLiteral("suchergebniswidget"), QStringLiteral("szeneneingabewidget"),
        QStringLiteral("kartenbrowserwidget"), QStringLiteral("kartenbrowserwidget2"),
        QStringLiteral("hauptwidget"), QStringLiteral("legendewidget"),
        QStringLiteral("ebenenwidget"), QStringLiteral("toolbar"),
        QStringLiteral("werkzeugewidget"), QStringLiteral("fensterauswahlwidget"),
        QStringLiteral("stempelwidget"), QStringLiteral("zoomwidget"),
        QStringLiteral("navigatorwidget"), QStringLiteral("netzwerkwidget"),
        QStringLiteral("lektionwidget"), QStringLiteral("lektionenwidget"),
        QStringLiteral("zeitleistewidget"), QStringLiteral("palettewidget")};
}

QString ZROptionen::privacyAddress()
{
    return QStringLiteral("https://www.kartovia.example/datenschutz");
}

void ZROptionen::showPage(int id)
{
    // Goes through click() so that the slot runs as for the user, even when the section is already
    // marked. An id outside the section group, such as ApplyPath, finds no button and does
    // nothing, while Privacy opens the web browser.
    if (QAbstractButton *button = m_pageGroup->button(id))
        button->click();
}

void ZROptionen::slotOptionButtonClicked(int id)
{
    AppContext *app = optionenApplication();
    switch (id) {
    case ApplyPath:
        // Override cursors form a stack, so each set needs exactly one restore. The called slot
        // has several early returns, which is why the pair stands around the call and not inside
        // it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        slotMaterialPathChanged();
        QApplication::restoreOverrideCursor();
        break;
    case LastScene:
        if (app)
            app->options()->lastScene = ui->cbLastSzene->isChecked();
        break;
    case UpdateAtStart:
        if (app)
            app->options()->autoupdate = ui->cbCheckUpdateAtStart->isChecked();
        break;
    case ChoosePath: {
        ProduktContext *edition = optionenRunningEdition();
        if (!edition)
            break;
        // The edition checks the chosen folder and asks again for an unsuitable one.
        const QString folder = edition->chooseMaterialFolder(false);
        // An empty answer means that no folder was chosen: path, text field and catalogues stay as
        // they are.
        if (folder.isEmpty())
            break;
        edition->setMaterialPath(folder);
        showMaterialPath(folder);
        edition->reloadCatalogues();
        // The download page belongs to the home window. If this page sits in another window, the
        // cast gives null and there is no tree to clear.
        if (auto *home = qobject_cast<HomeWidget *>(window()))
            home->downloadPage()->clearTree();
        break;
    }
    case About:
        showImprint();
        ui->stackedWidget->setCurrentIndex(AboutPage);
        break;
    case Network:
        // The proxy page is reloaded on every visit, before it comes to the front.
        m_proxySettings->reload();
        ui->stackedWidget->setCurrentIndex(NetworkPage);
        break;
    case Terms: ui->stackedWidget->setCurrentIndex(TermsPage); break;
    case Start:
        // With a running edition, a typed path that was never applied is replaced by the edition's
        // real one on each visit.
        if (ProduktContext *edition = optionenRunningEdition())
            showMaterialPath(edition->materialPath());
        showBundesland();
        ui->stackedWidget->setCurrentIndex(SettingsPage);
        break;
    case Privacy: openPrivacyPage(); break;
    default: break;
    }
}

void ZROptionen::openPrivacyPage()
{
    // The privacy statement has no page here: the section shown stays marked.
    if (QAbstractButton *shown
        = m_pageGroup->button(sectionOfPage(ui->stackedWidget->currentIndex())))
        shown->setChecked(true);
    if (QDesktopServices::openUrl(QUrl(privacyAddress())))
        return;
    // Reached when no browser could be started; the notice names the address so that the user can
    // open it by hand.
    AppContext *app = optionenApplication();
    const auto box = Messages::create();
    box->information(app ? ShellHooks::topWidget() : window(), tr("Information"),
        tr("Die Datenschutzerklärung konnte nicht im Webbrowser geöffnet werden. Sie finden sie "
           "unter %1.")
            .arg(privacyAddress()),
        QMessageBox::Ok);
}

int ZROptionen::sectionOfPage(int page)
{
    // The reverse of the page choice in slotOptionButtonClicked, so a new page needs an entry in
    // both. No button carries the id -1, so an unlisted page leaves the marks unchanged.
    switch (page) {
    case AboutPage: return About;
    case SettingsPage: return Start;
    case TermsPage: return Terms;
    case NetworkPage: return Network;
    default: return -1;
    }
}

void ZROptionen::invalidMaterialPath()
{
    AppContext *app = optionenApplication();
    const auto box = Messages::create();
    box->information(app ? ShellHooks::topWidget() : window(), QCoreApplication::applicationName(),
        tr("Bitte geben Sie ein gültiges Materialverzeichnis an."), QMessageBox::Ok);
}

void ZROptionen::slotMaterialPathChanged()
{
    const QString text = ui->materialPath->text();
    if (text.isEmpty()) {
        invalidMaterialPath();
        return;
    }
    ProduktContext *edition = optionenRunningEdition();
    // Pressing Enter or the apply button without a change must not reload the catalogues.
    if (edition && text == edition->materialPath())
        return;
    // A folder counts as valid when it holds the list of the running edition. For the text "/data"
    // and the edition id "abc" that is "/data/Ressourcen/zr1_abc.xml".
    const QString list = QDir::toNativeSeparators(text + QStringLiteral("/Ressourcen/zr1_")
        + (edition ? edition->produktId() : QString()) + QStringLiteral(".xml"));
    // Without a running edition no path can be accepted, so the same notice appears. The typed
    // text stays in the field for correction.
    if (!edition || !QFileInfo(text).isDir() || !QFileInfo::exists(list)) {
        invalidMaterialPath();
        return;
    }
    edition->setMaterialPath(text);
    edition->reloadCatalogues();
}

void ZROptionen::showMaterialPath(const QString &folder)
{
    setLineText(ui->materialPath, folder);
}

void ZROptionen::setLineText(QLineEdit *edit, const QString &text)
{
    if (!edit)
        return;
    edit->setText(text);
    // setText() leaves the cursor at the end, which would scroll a long path so that its beginning
    // is out of sight.
    edit->setCursorPosition(0);
}

void ZROptionen::showBundesland()
{
    ui->locationSelection->setBundesland(LocationServices::bundesland());
}

void ZROptionen::showImprint()
{
    ProduktContext *edition = optionenRunningEdition();
    // Without an edition or its map manager the text shown so far stays.
    if (edition && edition->hasMapManager())
        ui->impressumText->setPlainText(edition->mapManager()->imprint());
}

void ZROptionen::retranslate()
{
    // Has to come first, since it rewrites the texts from the form; the version line is filled in
    // afterwards.
    ui->retranslateUi(this);
    ui->lblAppShortDescription->setText(tr("<p>Version: %1").arg(CommandLine::versionString()));
    ui->locationSelection->retranslate();
    ui->languageSelection->retranslateUi();
    m_proxySettings->retranslate();
    loadTermsText();
}

void ZROptionen::loadTermsText()
{
    // Every language other than German gets the English terms.
    QFile file(currentLanguage() == QLatin1String("de") ? QStringLiteral(":/lizenz.txt")
                                                        : QStringLiteral(":/lizenz-en.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Clearing keeps the terms of the previous language from staying on the page.
        ui->lizenzText->clear();
        return;
    }
    ui->lizenzText->setPlainText(readTermsText(&file));
}

QString ZROptionen::readTermsText(QIODevice *device)
{
    // Reads from the device's current position to its end; a null device gives an empty text.
    return device ? QString::fromUtf8(device->readAll()) : QString();
}
