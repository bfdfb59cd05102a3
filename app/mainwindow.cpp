#include "app/mainwindow.h"

#include "addons/launcher.h"
#include "app/remindersdialog.h"
#include "app/windows.h"
#include "fleet/ui/costsview.h"
#include "components/webupdate/webupdatewizard.h"
#include "update/installedupdate.h"
#include "update/manifestchoice.h"
#include "components/dbgrid/dbgrid.h"
#include "components/filelistbox.h"
#include "components/filecopy/filecopier.h"
#include "documents/downloadjob.h"
#include "platform/settings.h"
#include "components/ribbon/ribbon.h"
#include "components/widgets/icons.h"
#include "components/widgets/toggleslider.h"
#include "components/widgets/windowframe.h"
#include "data/cataloguecheck.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/filter.h"
#include "data/datasource.h"
#include "data/idcounter.h"
#include "declarations/helpwindow.h"
#include "platform/application.h"
#include "platform/connectivity.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "documents/foldertree.h"
#include "documents/searchdialog.h"
#include "documents/treefile.h"
#include "components/widgets/pagecontrol.h"
#include "fleet/model/fleet.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <utility>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;
using components::RibbonButton;
using components::RibbonPage;
using components::RibbonToolBar;

namespace app {

namespace {

// The border of a restored window that sizes it when dragged, in pixels.
constexpr int kResizeBorder = 4;

QIcon pic(const QString &name)
{
    return components::picture(name);
}

// The two "Dodatki" pages carry the same add-ons under other names: a button's picture
// follows its caption.
void addAddonButtons(RibbonToolBar *bar, const QList<std::pair<QString, QString>> &buttons)
{
    static const QHash<QString, QString> pictures = {
        {u"Tłumacz"_s, u"translator"_s},   {u"Mapy"_s, u"maps"_s},         {u"Akty prawne"_s, u"legal-acts"_s},
        {u"Wiadomości"_s, u"news"_s},      {u"D-Erodu"_s, u"portal"_s},     {u"Notatnik"_s, u"notepad"_s},
        {u"Zavadizad"_s, u"planner"_s},    {u"Kalkulator"_s, u"calculator"_s}, {u"Vivozid AR"_s, u"norma"_s},
        {u"Vozurivido ZI"_s, u"calculations"_s}, {u"Vizar IV"_s, u"norma"_s}};
    for (const auto &[name, caption] : buttons)
        bar->addButton(name, caption, pic(pictures.value(caption)));
}

// Replaces `target` by `pending` in one atomic rename over it. On failure both files stay
// as they were and the file error is raised.
void swapInPending(const QString &pending, const QString &target)
{
    const QByteArray from = QFile::encodeName(pending);
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int err = errno;
        throw std::runtime_error(QStringLiteral("Cannot rename file %1 to %2. %3")
                                     .arg(QDir::toNativeSeparators(pending), QDir::toNativeSeparators(target),
                                          QString::fromLocal8Bit(std::strerror(err)))
                                     .toStdString());
    }
}

// Renames a damaged pending declarations file to "<name>.bad" (replacing an older one) and
// tells the user which file it was and where it went.
void setAsideDamaged(const QString &pending, const QString &reason)
{
    const QString aside = pending + u".bad"_s;
    QFile::remove(aside);
    const bool moved = QFile::rename(pending, aside);
    QString text = u"Plik %1 nie jest poprawną bazą deklaracji (%2), więc nie zastąpił bieżącej bazy deklaracji."_s.arg(
        QDir::toNativeSeparators(pending), reason);
    text += moved ? u" Odłożono go jako %1."_s.arg(QDir::toNativeSeparators(aside))
                  : u" Nie udało się go odłożyć jako %1."_s.arg(QDir::toNativeSeparators(aside));
    platform::showMessage(text);
}

} // namespace

MainWindow::MainWindow(Windows *windows, const QString &edition, const QString &applicationFolder)
    : QMainWindow(nullptr, Qt::Window | Qt::FramelessWindowHint), WebUpdateWizard1([this] {
          auto *wizard = new webupdate::WebUpdateWizard(this);
          wizard->setObjectName(u"WebUpdateWizard1"_s);
          // initially the Ulvex KV edition's manifest; Button1Click chooses by edition
          wizard->setManifestUrl(update::manifestAddress(u"Ulvex KV"_s));
          if (m_windows->layout() == Layout::Installed)
              update::refuseProgramFiles(wizard);
          return wizard;
      }),
      m_windows(windows), m_folder(applicationFolder), m_edition(edition), m_profile(editionProfile(edition))
{
    setObjectName(u"gl"_s);
    setWindowTitle(u"gl"_s);
    setAccessibleName(u"gl"_s);
    setFont(QFont(u"Tahoma"_s, 8));

    auto *central = new QWidget(this);
    central->setObjectName(u"glClient"_s);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    setCentralWidget(central);

    buildHiddenPanels();
    v->addWidget(Panel4);
    buildRibbon();
    v->addWidget(AdvToolBarPager1);
    Panel1 = new QFrame(central);
    Panel1->setObjectName(u"Panel1"_s);
    auto *pl = new QVBoxLayout(Panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    Panel3 = new QFrame(Panel1);
    Panel3->setObjectName(u"Panel3"_s);
    Panel3->hide(); // covered by the content pages
    buildContentPages();
    pl->addWidget(PageControl1);
    v->addWidget(Panel1, 1);
    v->addWidget(Panel5);

    // The window opens maximised: sized to the screen from the start, it need not measure
    // every page to find a size of its own first. Restored, it takes three quarters of the
    // screen, centred, until the user moves or sizes it.
    resize(screen()->availableGeometry().size());
    setWindowIcon(components::applicationIcon());
    // a restored window is sized at its edges: a thin border the pages leave free
    new components::EdgeResizer(central, kResizeBorder);

    // The Internet connection check made when the window is created; nobody looks at the outcome.
    platform::checkInternetConnection();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildHiddenPanels()
{
    Panel4 = new QFrame(this);
    Panel4->setObjectName(u"Panel4"_s);
    Panel4->hide();
    Panel5 = new QFrame(this);
    Panel5->setObjectName(u"Panel5"_s);
    auto *h = new QHBoxLayout(Panel5);
    AdvSmoothSlider1 = new components::ToggleSlider(u"AdvSmoothSlider1"_s, Panel5);
    h->addWidget(AdvSmoothSlider1);
    AdvGlowButton2 = new QPushButton(u"Zwiń kategorie"_s, Panel5);
    AdvGlowButton2->setObjectName(u"AdvGlowButton2"_s);
    AdvGlowButton2->setAccessibleName(u"Zwiń kategorie"_s);
    h->addWidget(AdvGlowButton2);
    auto hiddenButton = [this, h](const QString &name) {
        auto *b = new QPushButton(name, Panel5);
        b->setObjectName(name);
        b->setAccessibleName(name);
        h->addWidget(b);
        return b;
    };
    Button1 = hiddenButton(u"Button1"_s);
    Button2 = hiddenButton(u"Button2"_s);
    Button3 = hiddenButton(u"Button3"_s);
    Button4 = hiddenButton(u"Button4"_s);
    Button5 = hiddenButton(u"Button5"_s);
    Button6 = hiddenButton(u"Button6"_s);
    AdvGlowButton1 = hiddenButton(u"AdvGlowButton1"_s);
    AdvGlowButton6 = hiddenButton(u"AdvGlowButton6"_s);
    Edit1 = new QLineEdit(Panel5);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setAccessibleName(u"Edit1"_s);
    Edit2 = new QLineEdit(Panel5);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setAccessibleName(u"Edit2"_s);
    h->addWidget(Edit1);
    h->addWidget(Edit2);
    Panel5->hide();

    WebCopy1 = new components::FileCopier(this, this);
    WebCopy1->setObjectName(u"WebCopy1"_s);
    WebCopy1->setRootFolder(m_folder);
    // Button3 has no action of its own: the update is run by Button1 only.
    connect(Button1, &QPushButton::clicked, this, &MainWindow::Button1Click);

    connect(AdvSmoothSlider1, &QAbstractButton::clicked, this, &MainWindow::AdvSmoothSlider2Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &MainWindow::AdvGlowButton2Click);
}

void MainWindow::buildRibbon()
{
    auto *r = new components::Ribbon(this);
    AdvToolBarPager1 = r;
    r->setCaption(defaultRibbonCaption());

    // 0 "Bazy danych"
    auto *p0 = new RibbonPage(u"AdvToolBarPager11"_s, u"Bazy danych"_s);
    r->addPage(p0);
    RibbonToolBar *tb = p0->addToolBar(u"AdvToolBar1"_s, u"Niezbędniki"_s);
    tb->setLocked(true);
    connect(tb->addButton(u"AdvToolBarButton2"_s, u"Szefa"_s, pic(u"boss"_s)), &QToolButton::clicked, this,
            &MainWindow::AdvToolBarButton2Click);
    connect(tb->addButton(u"AdvToolBarButton3"_s, u"Sekretarki"_s, pic(u"secretary"_s)), &QToolButton::clicked,
            this, &MainWindow::AdvToolBarButton3Click);
    connect(tb->addButton(u"AdvToolBarButton1"_s, u"Akta osobowe"_s, pic(u"personnel-files"_s)),
            &QToolButton::clicked, this, &MainWindow::AdvToolBarButton1Click);

    // 1 "Dokumenty"
    auto *p1 = new RibbonPage(u"AdvPage1"_s, u"Dokumenty"_s);
    r->addPage(p1);
    tb = p1->addToolBar(u"AdvToolBar2"_s, u"Dokumenty"_s);
    connect(tb->addButton(u"AdvToolBarButton11"_s, u"Dokumenty"_s, pic(u"documents"_s)), &QToolButton::clicked,
            this, &MainWindow::AdvToolBarButton11Click);
    connect(tb->addButton(u"AdvToolBarButton12"_s, u"Szukaj dokumentu"_s, pic(u"search"_s)),
            &QToolButton::clicked, this, &MainWindow::AdvToolBarButton12Click);
    connect(tb->addButton(u"AdvToolBarButton15"_s, u"Moje dokumenty"_s, pic(u"downloads"_s)),
            &QToolButton::clicked, this, &MainWindow::AdvToolBarButton15Click);

    // 2 "e - deklaracje"
    auto *p2 = new RibbonPage(u"AdvPage2"_s, u"e - deklaracje"_s);
    r->addPage(p2);
    tb = p2->addToolBar(u"AdvToolBar3"_s, u"Dokumenty"_s);
    const QList<std::pair<QString, QString>> declarationButtons = {
        {u"AdvToolBarButton10"_s, u"CIT"_s}, {u"AdvToolBarButton9"_s, u"PIT"_s},
        {u"AdvToolBarButton8"_s, u"UPL"_s},  {u"AdvToolBarButton7"_s, u"UPO"_s},
        {u"AdvToolBarButton6"_s, u"VAT"_s},  {u"AdvToolBarButton5"_s, u"INNE"_s}};
    const QList<void (MainWindow::*)()> declarationHandlers = {
        &MainWindow::AdvToolBarButton10Click, &MainWindow::AdvToolBarButton9Click, &MainWindow::AdvToolBarButton8Click,
        &MainWindow::AdvToolBarButton7Click,  &MainWindow::AdvToolBarButton6Click, &MainWindow::AdvToolBarButton5Click};
    bool first = true;
    int handler = 0;
    for (const auto &[name, code] : declarationButtons) {
        RibbonButton *b = tb->addButton(name, QString(), components::declarationIcon(code),
                                        QSize(first ? 74 : 73, 87));
        b->setIconSize(QSize(48, 48));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAccessibleName(u"Deklaracje "_s + code);
        b->setToolTip(code);
        connect(b, &QToolButton::clicked, this, declarationHandlers[handler++]);
        first = false;
    }
    tb = p2->addToolBar(u"AdvToolBar4"_s, u"Instrukcje"_s);
    connect(tb->addButton(u"AdvToolBarButton13"_s, u"Pomoc"_s, pic(u"help"_s)), &QToolButton::clicked, this,
            &MainWindow::AdvToolBarButton13Click);

    // 3 "Flota samochodowa"
    auto *p3 = new RibbonPage(u"AdvPage3"_s, u"Flota samochodowa"_s);
    r->addPage(p3);
    tb = p3->addToolBar(u"AdvToolBar5"_s, QString());
    connect(tb->addButton(u"AdvToolBarButton4"_s, u"Samochody"_s, pic(u"vehicles"_s)),
            &QToolButton::clicked, this, &MainWindow::AdvToolBarButton4Click);
    connect(tb->addButton(u"ButtonKierowcy"_s, u"Kierowcy"_s, pic(u"drivers"_s)), &QToolButton::clicked, this,
            &MainWindow::KierowcyClick);
    connect(tb->addButton(u"ButtonFirma"_s, u"Firma"_s, pic(u"firm"_s)), &QToolButton::clicked, this,
            &MainWindow::FirmaClick);
    connect(tb->addButton(u"ButtonTerminy"_s, u"Terminy"_s, pic(u"deadlines"_s)), &QToolButton::clicked, this,
            &MainWindow::TerminyClick);
    connect(tb->addButton(u"AdvToolBarButtonKoszty"_s, u"Koszty"_s, pic(u"calculations"_s)),
            &QToolButton::clicked, this, &MainWindow::AdvToolBarButtonKosztyClick);

    // 4 "Dodatki"
    auto *p4 = new RibbonPage(u"AdvPage4"_s, u"Dodatki"_s);
    r->addPage(p4);
    tb = p4->addToolBar(u"AdvToolBar6"_s, u"Dodatki"_s);
    addAddonButtons(tb, {{u"AdvGlowButton26"_s, u"Tłumacz"_s},
                         {u"AdvGlowButton27"_s, u"Mapy"_s},
                         {u"AdvGlowButton28"_s, u"Akty prawne"_s},
                         {u"AdvGlowButton38"_s, u"Wiadomości"_s},
                         {u"AdvGlowButton29"_s, u"D-Erodu"_s},
                         {u"AdvGlowButton37"_s, u"Notatnik"_s},
                         {u"AdvGlowButton36"_s, u"Zavadizad"_s},
                         {u"AdvGlowButton46"_s, u"Kalkulator"_s},
                         {u"AdvGlowButton47"_s, u"Vivozid AR"_s},
                         {u"AdvGlowButton48"_s, u"Vozurivido ZI"_s},
                         {u"AdvGlowButton39"_s, u"Vizar IV"_s}});
    AdvGlowButton29 = tb->findChild<RibbonButton *>(u"AdvGlowButton29"_s);
    // 5 "Ustawienia"
    auto *p5 = new RibbonPage(u"AdvPage5"_s, u"Ustawienia"_s);
    r->addPage(p5);
    tb = p5->addToolBar(u"AdvToolBar7"_s, QString());
    connect(tb->addButton(u"AdvGlowButton45"_s, u"Sprawdź aktualizacje"_s, pic(u"update"_s)),
            &QToolButton::clicked, this, &MainWindow::AdvGlowButton45Click);
    connect(tb->addButton(u"ButtonPrzypomnienia"_s, u"Przypomnienia o terminach"_s, pic(u"planner"_s)),
            &QToolButton::clicked, this, &MainWindow::openReminders);

    // 6 "Wyceny i Kosztorysy" with the inner page AdvPage7
    auto *p6 = new RibbonPage(u"AdvPage6"_s, u"Wyceny i Kosztorysy"_s);
    r->addPage(p6);
    p6->addInnerPage(u"AdvPage7"_s);
    tb = p6->addToolBar(u"AdvToolBar8"_s, u"Wyceny i Kosztorysy"_s);
    tb->addButton(u"AdvGlowButton59"_s, u"Wyceny"_s, pic(u"quotes"_s));
    tb->addButton(u"AdvGlowButton51"_s, u"Kosztorysy"_s, pic(u"estimates"_s));
    tb->addButton(u"AdvGlowButton50"_s, u"Kody CPV,CPC"_s, pic(u"codes"_s));
    tb->addButton(u"AdvGlowButton54"_s, u"Licytacje elektroniczne"_s, pic(u"licitations"_s));
    tb->addButton(u"AdvGlowButton53"_s, u"Aukcje elektroniczne"_s, pic(u"auctions"_s));
    tb->addButton(u"AdvGlowButton52"_s, u"Europejskie zamówienia publiczne"_s, pic(u"eu-procurement"_s), QSize(111, 79));
    tb->addButton(u"AdvGlowButton56"_s, u"Polskie zamówienia publiczne"_s, pic(u"pl-procurement"_s), QSize(112, 79));

    // 7 "Dodatki" with the inner page AdvPage9
    auto *p7 = new RibbonPage(u"AdvPage8"_s, u"Dodatki"_s);
    r->addPage(p7);
    p7->addInnerPage(u"AdvPage9"_s);
    tb = p7->addToolBar(u"AdvToolBar9"_s, u"Dodatki"_s);
    addAddonButtons(tb, {{u"AdvGlowButton60"_s, u"Tłumacz"_s},
                         {u"AdvGlowButton61"_s, u"Mapy"_s},
                         {u"AdvGlowButton62"_s, u"Akty prawne"_s},
                         {u"AdvGlowButton66"_s, u"Wiadomości"_s},
                         {u"AdvGlowButton63"_s, u"D-Erodu"_s},
                         {u"AdvGlowButton65"_s, u"Notatnik"_s},
                         {u"AdvGlowButton64"_s, u"Zavadizad"_s},
                         {u"AdvGlowButton68"_s, u"Kalkulator"_s},
                         {u"AdvGlowButton69"_s, u"Vivozid AR"_s}});
    // 8 "Ustawienia"
    auto *p8 = new RibbonPage(u"AdvPage10"_s, u"Ustawienia"_s);
    r->addPage(p8);
    tb = p8->addToolBar(u"AdvToolBar10"_s, QString());
    connect(tb->addButton(u"AdvGlowButton49"_s, u"Sprawdź aktualizacje"_s, pic(u"update"_s)),
            &QToolButton::clicked, this, &MainWindow::AdvGlowButton45Click);
    connect(tb->addButton(u"ButtonPrzypomnienia2"_s, u"Przypomnienia o terminach"_s, pic(u"planner"_s)),
            &QToolButton::clicked, this, &MainWindow::openReminders);

    // The second "Dodatki" and "Ustawienia" tabs show the same captions as the first ones; a
    // screen reader tells the two apart by their names.
    r->tabButton(PageDodatki2)->setAccessibleName(u"Dodatki (2)"_s);
    r->tabButton(PageUstawienia2)->setAccessibleName(u"Ustawienia (2)"_s);

    // The form's state: "Bazy danych" hidden, every other page shown, "Flota samochodowa" selected.
    r->setPageVisible(PageBazyDanych, false);
    r->setActivePage(PageFlota);

    connect(r, &components::Ribbon::leaveRequested, this, &MainWindow::focusContentPage);
    connect(r, &components::Ribbon::closeClicked, this, &MainWindow::closeApplication);
    connect(r, &components::Ribbon::minimizeClicked, this, &QWidget::showMinimized);
    connect(r, &components::Ribbon::maximizeClicked, this, &MainWindow::toggleMaximized);
}

// "Przypomnienia o terminach": the reminder at login and the warning horizons.
void MainWindow::openReminders()
{
    auto *dialog = new RemindersDialog(m_folder, m_windows->layout(), QCoreApplication::applicationFilePath(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &RemindersDialog::horizonsChanged, this, &MainWindow::horizonsChanged);
    dialog->open();
}

void MainWindow::toggleMaximized()
{
    if (isMaximized()) {
        showNormal();
        if (m_restoredGeometry.isValid()) {
            setGeometry(m_restoredGeometry);
            return;
        }
        // the first time: three quarters of the screen, or what the pages need, centred
        const QRect area = screen()->availableGeometry();
        resize(area.size() * 3 / 4);
        QRect centred(QPoint(), size());
        centred.moveCenter(area.center());
        move(centred.topLeft());
    } else {
        // a window never restored yet covers the screen: it keeps the first-time size
        if (!isMinimized() && geometry() != screen()->availableGeometry())
            m_restoredGeometry = geometry();
        showMaximized();
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // restored, the window keeps a border to be sized by; maximised it has none
        const int border = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen) ? 0 : kResizeBorder;
        centralWidget()->layout()->setContentsMargins(border, border, border, border);
        AdvToolBarPager1->maximizeButton()->setIcon(components::picture(border ? u"maximize"_s : u"restore"_s));
    }
}

void MainWindow::buildContentPages()
{
    PageControl1 = new components::PageControl(u"PageControl1"_s, Panel1);
    PageControl1->setAccessibleName(u"Strony"_s);
    PageControl1->setDocumentMode(true);
    auto page = [this](const QString &name) {
        auto *w = new QWidget;
        w->setObjectName(name);
        w->setAccessibleName(name);
        PageControl1->addTab(w, name);
        return w;
    };
    TabSheet1 = page(u"TabSheet1"_s);
    TabSheet2 = page(u"TabSheet2"_s);
    TabSheet3 = page(u"TabSheet3"_s);
    TabSheet4 = page(u"TabSheet4"_s);
    TabSheet5 = page(u"TabSheet5"_s);
    TabSheet6 = page(u"TabSheet6"_s);
    TabSheet9 = page(u"TabSheet9"_s);
    TabSheet8 = page(u"TabSheet8"_s);
    TabSheet10 = page(u"TabSheet10"_s);
    TabSheet11 = page(u"TabSheet11"_s);
    buildDocumentsPage();
    buildDownloadsPage();

    // declarations
    auto *dl = new QVBoxLayout(TabSheet5);
    dl->setContentsMargins(0, 0, 0, 0);
    DBGrid4 = new components::DBGrid(u"DBGrid4"_s, TabSheet5);
    DBGrid4->setAccessibleName(u"Deklaracje"_s);
    DBGrid4->setConfirmDelete(true);
    QPalette pal = DBGrid4->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    DBGrid4->setPalette(pal);
    QFont titleFont(u"Tahoma"_s, 10);
    DBGrid4->horizontalHeader()->setFont(titleFont);
    dl->addWidget(DBGrid4);

    // Until the start-up sequence hides them, the tabs show and the vehicles page is visible.
    PageControl1->setCurrentIndex(ContentVehicles);
    // a page is filled before it shows, also when its tab is used
    connect(PageControl1->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        m_windows->buildContentPage(index);
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        m_windows->buildContentPage(index);
    });
}

void MainWindow::buildDocumentsPage()
{
    auto *outer = new QVBoxLayout(TabSheet1);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *top = new QWidget(TabSheet1);
    top->setObjectName(u"DocumentsArea"_s);
    auto *h = new QHBoxLayout(top);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    Panel8 = new QFrame(top);
    Panel8->setObjectName(u"Panel8"_s);
    Panel8->setFixedWidth(337);
    auto *l8 = new QVBoxLayout(Panel8);
    l8->setContentsMargins(0, 0, 0, 0);
    TreeView2 = new QTreeWidget(Panel8);
    TreeView2->setObjectName(u"TreeView2"_s);
    TreeView2->setAccessibleName(u"Kategorie dokumentów"_s);
    TreeView2->setHeaderHidden(true);
    TreeView2->setRootIsDecorated(true);
    TreeView2->setIndentation(19);
    TreeView2->setFrameShape(QFrame::NoFrame);
    TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView2->setSelectionBehavior(QAbstractItemView::SelectRows);
    l8->addWidget(TreeView2);
    h->addWidget(Panel8);

    Panel9 = new QFrame(top);
    Panel9->setObjectName(u"Panel9"_s);
    auto *l9 = new QVBoxLayout(Panel9);
    l9->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = new components::DBGrid(u"DBGrid2"_s, Panel9);
    DBGrid2->setAccessibleName(u"Dokumenty"_s);
    DBGrid2->setConfirmDelete(true);
    DBGrid2->setFont(QFont(u"Tahoma"_s, 8));
    DBGrid2->horizontalHeader()->setFont(QFont(u"Tahoma"_s, 8));
    l9->addWidget(DBGrid2);
    h->addWidget(Panel9, 1);
    outer->addWidget(top, 1);

    Panel10 = new QFrame(TabSheet1);
    Panel10->setObjectName(u"Panel10"_s);
    Panel10->setFixedHeight(67);
    Label1 = new QLabel(u"Wielkość liter"_s, Panel10);
    Label1->setObjectName(u"Label1"_s);
    Label1->move(24, 8);
    AdvSmoothSlider2 = new components::ToggleSlider(u"AdvSmoothSlider2"_s, Panel10);
    AdvSmoothSlider2->move(16, 27);
    Label1->setBuddy(AdvSmoothSlider2);
    AdvGlowButton7 = new QPushButton(u"Zwiń kategorie"_s, Panel10);
    AdvGlowButton7->setObjectName(u"AdvGlowButton7"_s);
    AdvGlowButton7->setAccessibleName(u"Zwiń kategorie"_s);
    AdvGlowButton7->setIcon(components::captionIcon(components::CaptionGlyph::Collapse));
    AdvGlowButton7->setGeometry(117, 14, 108, 41);
    outer->addWidget(Panel10);

    TreeView2->viewport()->installEventFilter(this);
    connect(AdvSmoothSlider2, &QAbstractButton::clicked, this, &MainWindow::AdvSmoothSlider2Click);
    connect(AdvGlowButton7, &QPushButton::clicked, this, &MainWindow::AdvGlowButton2Click);
}

void MainWindow::addSplitter()
{
    if (Splitter1)
        return;
    auto *area = Panel8->parentWidget();
    auto *layout = static_cast<QHBoxLayout *>(area->layout());
    Splitter1 = new QSplitter(Qt::Horizontal, area);
    Splitter1->setObjectName(u"Splitter1"_s);
    Splitter1->setChildrenCollapsible(false);
    layout->removeWidget(Panel8);
    layout->removeWidget(Panel9);
    Panel8->setMinimumWidth(0);
    Panel8->setMaximumWidth(QWIDGETSIZE_MAX);
    Splitter1->addWidget(Panel8);
    Splitter1->addWidget(Panel9);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({337, qMax(1, area->width() - 337)});
    layout->addWidget(Splitter1);
}

void MainWindow::bindWindows()
{
    data::DataModule *fdb = m_windows->fdb;
    DBGrid2->setDataSource(fdb->Datadok);
    DBGrid2->setColumns({{u"nazwa"_s, u"Nazwa dokumentu"_s}, {u"patch"_s, QString()}});
    DBGrid4->setDataSource(fdb->Datadekl);
    DBGrid4->setColumns({{u"NAZWA"_s, QString()}, {u"patch"_s, QString()}});
    DBGrid2->setFitColumnsToRows(true);
    DBGrid4->setFitColumnsToRows(true);
    DBGrid2->setEmptyHint(u"Brak dokumentów do pokazania. Wybierz kategorię w drzewie po lewej."_s);
    DBGrid4->setEmptyHint(u"Brak deklaracji do pokazania. Wybierz kategorię deklaracji na wstążce."_s);

    // anywhere in the grid, also beside and below the rows; Enter does the same
    connect(DBGrid2, &components::DBGrid::dblClicked, this, &MainWindow::DBGrid2DblClick);
    connect(DBGrid2, &components::DBGrid::enterPressed, this, &MainWindow::DBGrid2DblClick);
    connect(DBGrid4, &components::DBGrid::dblClicked, this, &MainWindow::DBGrid4DblClick);
    connect(DBGrid4, &components::DBGrid::enterPressed, this, &MainWindow::DBGrid4DblClick);

    addonLauncher = new addons::Launcher(TabSheet6, [this](int page) { selectContentPage(page); }, m_folder, this);
    addonLauncher->connectButtons(AdvToolBarPager1);
}

components::RibbonButton *MainWindow::ribbonButton(const QString &name) const
{
    return AdvToolBarPager1->findChild<components::RibbonButton *>(name);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MainWindow::FormShow()
{
    runStartupSequence();
}

bool MainWindow::runStartupSequence()
{
    data::DataModule *fdb = m_windows->fdb;
    const bool ok = platform::runReported([&] {
        // 1. edition
        soft = m_edition;
        // 2. the ribbon part of the profile, only for editions with a ribbon of their own
        if (m_profile.ownRibbon) {
            AdvToolBarPager1->setCaption(soft);
            AdvToolBarPager1->page(PageDokumenty)->setCaption(u"Baza dokumentów"_s);
            for (int i = 0; i < AdvToolBarPager1->pageCount(); ++i)
                AdvToolBarPager1->setPageVisible(i, m_profile.ribbonPagesShown.contains(i));
            AdvToolBarPager1->setActivePage(m_profile.ribbonPageSelected);
        }
        // 3. a pending declarations database replaces the old one
        const QString pending = QDir(m_folder).filePath(u"deklaracje.db.NEW"_s);
        if (QFile::exists(pending)) {
            // a damaged pending file is set aside: the working file stays, start-up goes on
            QString reason;
            if (data::isCatalogueDatabase(pending, &reason))
                swapInPending(pending, QDir(m_folder).filePath(u"deklaracje.db"_s));
            else
                setAsideDamaged(pending, reason);
        }
        // 4. the splitter of the documents page
        addSplitter();
        // 5. the catalogue
        fdb->connectCatalogue(m_profile.reconnectToRolnik ? u"remvid.db"_s : m_profile.catalogueFile);
        // 6.
        AdvGlowButton29->setText(u"Zuzaru voziruved"_s);
        AdvGlowButton29->setAccessibleName(AdvGlowButton29->text());
        // 7. "Ulvex KV" moves the catalogue connection to rolnik.db
        if (m_profile.reconnectToRolnik) {
            fdb->connectTo(fdb->adConnection1, u"rolnik.db"_s);
            AdvGlowButton29->setText(u"R-arira RI"_s);
            AdvGlowButton29->setAccessibleName(AdvGlowButton29->text());
        }
        // 8. the other connections
        fdb->connectOthers();
        // the fleet file of an earlier layout gets the columns and tables the fleet needs
        if (const QString why = m_windows->fleet->prepareFile(); !why.isEmpty())
            platform::showMessage(why);
        // 9. the datasets
        fdb->openDatasets();
        if (const QString why = m_windows->fleet->openDatasets(); !why.isEmpty())
            platform::showMessage(why);
        // 10. the identifier counter
        data::IdCounter(fdb->adid).seed();
        // 11. catalogue fonts
        for (QWidget *w : {static_cast<QWidget *>(TreeView2), static_cast<QWidget *>(DBGrid2),
                           static_cast<QWidget *>(DBGrid4)}) {
            QFont f = w->font();
            f.setPointSize(10);
            w->setFont(f);
        }
        // 12. no tabs from here on
        PageControl1->tabBar()->hide();
        // 13. the start page
        selectContentPage(m_profile.startPage);
        // 14. the category tree
        loadCategoryTree();
    });
    m_startupDone = ok;
    return ok;
}

void MainWindow::loadCategoryTree()
{
    // The tree file is named relative to the current directory; a missing file leaves the
    // tree empty without a word. An invalid level stops the load with the nodes read so far.
    if (!QFile::exists(m_profile.treeFile))
        return;
    documents::loadTreeFile(TreeView2, m_profile.treeFile);
    QFont f = TreeView2->font();
    f.setPointSize(10);
    TreeView2->setFont(f);
}

void MainWindow::buildDownloadsPage()
{
    auto *h = new QHBoxLayout(TabSheet9);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    TabSheet9->setFont(QFont(u"Tahoma"_s, 10));
    TreeView1 = new QTreeWidget(TabSheet9);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setAccessibleName(u"Foldery pobranych dokumentów"_s);
    TreeView1->setHeaderHidden(true);
    TreeView1->setFixedWidth(385);
    TreeView1->setIndentation(19);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // labels can be renamed in place; that changes only the label, never the folder
    TreeView1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    h->addWidget(TreeView1);
    FileListBoxEx2 = new components::FileListBox(TabSheet9);
    FileListBoxEx2->setObjectName(u"FileListBoxEx2"_s);
    FileListBoxEx2->setAccessibleName(u"Pobrane pliki"_s);
    h->addWidget(FileListBoxEx2, 1);

    TreeView1->viewport()->installEventFilter(this);
    connect(FileListBoxEx2, &components::FileListBox::dblClicked, this, &MainWindow::FileListBoxEx2DblClick);
    connect(FileListBoxEx2, &components::FileListBox::enterPressed, this, &MainWindow::FileListBoxEx2DblClick);
    connect(Button5, &QPushButton::clicked, this, &MainWindow::Button5Click);
}

QString MainWindow::downloadFolder() const
{
    return QDir(m_folder).filePath(u"Pobrane"_s);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool mouseButton = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                             type == QEvent::MouseButtonDblClick;
    if (mouseButton && watched == TreeView2->viewport()) {
        // Only the left button clicks: on a row it selects that row and filters by it; beside
        // the rows it leaves the selected category selected and filters by it again, which
        // puts the list's cursor back on its first row. Other buttons do nothing.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (type == QEvent::MouseButtonRelease) {
            const bool pressed = std::exchange(m_categoryPressed, false);
            if (pressed)
                TreeView2Click();
        } else {
            m_categoryPressed = true;
            // the view would clear the selection
            if (!TreeView2->indexAt(mouse->position().toPoint()).isValid())
                return true;
        }
    } else if (type == QEvent::MouseButtonRelease && watched == TreeView1->viewport()) {
        TreeView1Click();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::TreeView2Click()
{
    // errors end the command and are shown; they never unwind through the toolkit
    platform::runReported([&] {
        // Only a mouse click filters; keyboard moves select without changing the list.
        const auto selected = TreeView2->selectedItems();
        if (selected.isEmpty())
            return;
        data::Dataset *addok = m_windows->fdb->addok;
        addok->refilter(documents::categoryFilterText(selected.first()->text(0)));
    });
}

void MainWindow::AdvToolBarButton12Click()
{
    // errors end the command and are shown; they never unwind through the toolkit
    platform::runReported([&] {
        documents::SearchDialog *szukdok = m_windows->szukdok;
        szukdok->clearPhrase();
        szukdok->exec(); // however it was closed, the search runs
        data::Dataset *addok = m_windows->fdb->addok;
        addok->refilter(documents::searchFilterText(szukdok->phrase()));
        selectContentPage(ContentDocuments);
        if (addok->recordCount() == 0)
            platform::showMessage(u"nie znalazłem żadnego dokumentu"_s);
    });
}

void MainWindow::AdvToolBarButton15Click()
{
    // errors end the command and are shown; they never unwind through the toolkit
    platform::runReported([&] {
        FileListBoxEx2->showPath(downloadFolder() + u'/');
        Button5->click();
        selectContentPage(ContentDownloads);
    });
}

void MainWindow::Button5Click()
{
    // errors end the command and are shown; they never unwind through the toolkit
    platform::runReported([&] {
        GetDirectories2(downloadFolder());
    });
}

void MainWindow::GetDirectories2(const QString &folder)
{
    documents::rebuildFolderTree(TreeView1, folder);
    // the labels may be edited in place
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
        pending << TreeView1->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeLast();
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        for (int i = 0; i < item->childCount(); ++i)
            pending << item->child(i);
    }
}

void MainWindow::TreeView1Click()
{
    // errors end the command and are shown; they never unwind through the toolkit
    platform::runReported([&] {
        const QString folder = documents::clickedFolder(TreeView1, downloadFolder());
        if (!folder.isEmpty())
            FileListBoxEx2->showPath(folder);
    });
}

void MainWindow::FileListBoxEx2DblClick()
{
    // errors end the command and are shown; they never unwind through the toolkit
    platform::runReported([&] {
        // The bare name is resolved against the current directory, which the list made the
        // shown folder; the shell's answer is not examined.
        const QString name = FileListBoxEx2->selectedFileName();
        if (!name.isEmpty())
            platform::shellOpen(name);
    });
}

void MainWindow::selectContentPage(int index)
{
    m_windows->buildContentPage(index);
    PageControl1->setCurrentIndex(index);
    // A page shown to the user takes the keyboard at its first control.
    if (isVisible())
        focusContentPage();
}

void MainWindow::focusContentPage()
{
    QWidget *page = PageControl1->currentWidget();
    if (!page)
        return;
    // a page that names its main list (the vehicles page, whose deadlines bar comes first)
    if (QWidget *proxy = page->focusProxy(); proxy && proxy->isVisible() && proxy->isEnabled()) {
        proxy->setFocus(Qt::OtherFocusReason);
        return;
    }
    // otherwise the first field or list in Tab order, or else the first control that takes Tab
    QWidget *first = nullptr;
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractItemView *>(w) ||
            qobject_cast<QPlainTextEdit *>(w)) {
            first = w;
            break;
        }
        if (!first)
            first = w;
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

int MainWindow::contentPage() const
{
    return PageControl1->currentIndex();
}

QWidget *MainWindow::contentPageWidget(int index) const
{
    return PageControl1->widget(index);
}

void MainWindow::dodajid()
{
    data::IdCounter(m_windows->fdb->adid).advance();
}

void MainWindow::AdvToolBarButton2Click()
{
    selectContentPage(ContentEmployees);
}

void MainWindow::AdvToolBarButton3Click()
{
    selectContentPage(ContentContractors);
}

void MainWindow::AdvToolBarButton1Click()
{
    selectContentPage(ContentPersonnelFiles);
}

void MainWindow::AdvToolBarButton11Click()
{
    selectContentPage(ContentDocuments);
}

void MainWindow::AdvToolBarButton13Click()
{
    m_windows->instr->showHelp();
}

void MainWindow::AdvToolBarButton4Click()
{
    selectContentPage(ContentVehicles);
}

void MainWindow::KierowcyClick()
{
    selectContentPage(ContentDrivers);
}

void MainWindow::FirmaClick()
{
    m_windows->openFirm();
}

void MainWindow::TerminyClick()
{
    m_windows->openDeadlines();
}

void MainWindow::AdvToolBarButtonKosztyClick()
{
    fleet::CostsWindow *w = m_windows->koszty.get();
    w->show();
    w->raise();
    w->activateWindow();
}

void MainWindow::AdvSmoothSlider2Click()
{
    // Only the tree's size decides; the switch's own position is not read.
    const int size = TreeView2->font().pointSize() == 13 ? 10 : 13;
    for (QWidget *w : {static_cast<QWidget *>(TreeView2), static_cast<QWidget *>(DBGrid2)}) {
        QFont f = w->font();
        f.setPointSize(size);
        w->setFont(f);
    }
    DBGrid2->verticalHeader()->setDefaultSectionSize(QFontMetrics(DBGrid2->font()).height() + 6);
}

void MainWindow::AdvGlowButton2Click()
{
    TreeView2->collapseAll();
}

void MainWindow::AdvGlowButton45Click()
{
    Button1->click();
}

void MainWindow::showDeclarations(const QString &code)
{
    // errors end the command and are shown; they never unwind through the toolkit
    platform::runReported([&] {
        selectContentPage(ContentDeclarations);
        data::Dataset *addekl = m_windows->fdb->addekl;
        addekl->refilter(u"upper(patch) like "_s + data::quoteLiteral(code + u'%'));
    });
}

void MainWindow::AdvToolBarButton10Click() { showDeclarations(u"CIT"_s); }
void MainWindow::AdvToolBarButton9Click() { showDeclarations(u"PIT"_s); }
void MainWindow::AdvToolBarButton8Click() { showDeclarations(u"UPL"_s); }
void MainWindow::AdvToolBarButton7Click() { showDeclarations(u"UPO"_s); }
void MainWindow::AdvToolBarButton6Click() { showDeclarations(u"VAT"_s); }
void MainWindow::AdvToolBarButton5Click() { showDeclarations(u"INNE"_s); }

void MainWindow::DBGrid2DblClick()
{
    retrieve(false);
}

void MainWindow::DBGrid4DblClick()
{
    retrieve(true);
}

void MainWindow::retrieve(bool declaration)
{
    // errors end the command and are shown; they never unwind through the toolkit
    platform::runReported([&] {
        data::Dataset *ds = declaration ? m_windows->fdb->addekl : m_windows->fdb->addok;
        if (!ds->isOpen() || ds->recordCount() == 0 || ds->currentRow() < 0)
            return;
        const QString patch = ds->field(u"patch"_s).toString();
        const QString nazwa = ds->field(u"nazwa"_s).toString();
        const QString server = platform::setting(u"DOCUMENT_SERVER_ADDRESS");
        const documents::DownloadJob job =
            declaration ? documents::declarationDownloadJob(m_folder, server, patch, nazwa)
                        : documents::documentDownloadJob(m_folder, AdvToolBarPager1->caption(), server, patch, nazwa);
        if (job.isRefused()) {
            // a path from the database that would leave the download folder
            platform::showMessage(job.refusal);
            return;
        }
        // A file of that name lying directly in the download folder is opened as it is.
        if (QFileInfo(job.localCopyPath).isFile()) {
            platform::shellOpen(job.localCopyPath);
            return;
        }
        // One job list: a running download is not disturbed; its dialog comes to the front.
        if (WebCopy1->isRunning()) {
            WebCopy1->showDialog();
            return;
        }
        WebCopy1->clearJobs();
        WebCopy1->addJob(job.url, job.targetFolder);
        WebCopy1->start();
    });
}

void MainWindow::Button1Click()
{
    WebUpdateWizard1->setManifestUrl(update::manifestAddress(soft));
    WebUpdateWizard1->setApplicationFolder(m_folder);
    WebUpdateWizard1->setStartInApplicationFolder(true);
    // the updater is started by its bare name from the application folder, also after
    // the downloaded-documents browser has moved the current directory
    QDir::setCurrent(m_folder);
    WebUpdateWizard1->exec();
    QDir::setCurrent(m_folder);
    platform::startProgram(u"Radividovizu.exe"_s);
    // Unlike the close button, this path closes no connection first.
    emit applicationEnding();
    close();
    QCoreApplication::quit();
}

void MainWindow::closeApplication()
{
    // errors end the command and are shown; they never unwind through the toolkit
    platform::runReported([&] {
        m_windows->fdb->adConnection2->close();
        emit applicationEnding();
        close();
        QCoreApplication::quit();
    });
}

} // namespace app
