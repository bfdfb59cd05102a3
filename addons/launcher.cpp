/*
 * Runs the add-on buttons: a click ends either in a web page shown on the browser page or in a
 * companion program started through the shell. addonTable() ties button names to slot names,
 * connectButtons() looks both up at run time, and the slots pass a setting name to openWebPage()
 * or a program key to startProgram(). openWebPage() gets its view from ensureBrowser(), which
 * builds it from a separately loaded module or, failing that, as a text view. connectButtons() has
 * to run after the buttons exist, since it searches the object tree just once.
 */
#include "addons/launcher.h"

#include "platform/settings.h"
#include "platform/shell.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMetaMethod>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace addons {

namespace {
constexpr int kBrowserPage = 5;

using CreateBrowser = QWidget *(*)(QWidget *parent);

// The web engine lives in a module of its own, loaded on the first web page: start-up does
// not load it. Without the module the page shows the address as a link.
CreateBrowser browserFactory()
{
#ifdef TARVIK_HAVE_WEBENGINE
    // Resolved once: the result, a null one included, is kept for the run, so a module that failed
    // to load is not tried again. The name has no suffix because QLibrary adds the platform's own.
    static const CreateBrowser factory = [] () -> CreateBrowser {
        // Only from beside the executable (which is also where an installation puts it), by
        // its full name: never from a folder that another user could create.
        QLibrary module(QDir(QCoreApplication::applicationDirPath()).filePath(u"webbrowser"_s));
        // the module stays loaded for the run
        return reinterpret_cast<CreateBrowser>(module.resolve("tarvik_create_web_browser"));
    }();
    return factory;
#else
    // ensureBrowser() takes null as the sign to build the text view.
    return nullptr;
#endif
}
} // namespace

// The handler text must equal the name of a Launcher slot. Several buttons share one:
// AdvGlowButton48 and AdvGlowButton59 both name AdvGlowButton48Click. connectButtons() reads just
// the button and the handler, so what a click opens is set in the slot, and a target changed here
// has to be changed there too.
const QList<AddonAction> &addonTable()
{
    using K = AddonAction::Kind;
    static const QList<AddonAction> table = {
        // first "Dodatki" page
        {u"AdvGlowButton26"_s, u"Tłumacz"_s, u"AdvGlowButton26Click"_s, K::WebPage, u"TRANSLATOR_ADDRESS"_s},
        {u"AdvGlowButton27"_s, u"Mapy"_s, u"AdvGlowButton27Click"_s, K::WebPage, u"MAPS_ADDRESS"_s},
        {u"AdvGlowButton28"_s, u"Akty prawne"_s, u"AdvGlowButton28Click"_s, K::WebPage, u"LEGAL_ACTS_ADDRESS"_s},
        {u"AdvGlowButton38"_s, u"Wiadomości"_s, u"AdvGlowButton38Click"_s, K::WebPage, u"LEGAL_ACTS_ADDRESS"_s},
        {u"AdvGlowButton29"_s, u"Zuzaru voziruved"_s, u"AdvGlowButton29Click"_s, K::WebPage,
         u"CONSTRUCTION_PORTAL_ADDRESS"_s},
        {u"AdvGlowButton37"_s, u"Notatnik"_s, u"AdvGlowButton37Click"_s, K::Program, kNotepad.toString()},
        {u"AdvGlowButton36"_s, u"Zavadizad"_s, u"AdvGlowButton36Click"_s, K::Program, kZavadizad.toString()},
        {u"AdvGlowButton46"_s, u"Kalkulator"_s, u"AdvGlowButton39Click"_s, K::Program, kNormakv.toString()},
        {u"AdvGlowButton47"_s, u"Vivozid AR"_s, u"AdvGlowButton39Click"_s, K::Program, kNormakv.toString()},
        {u"AdvGlowButton48"_s, u"Vozurivido ZI"_s, u"AdvGlowButton48Click"_s, K::Program, kKalkulacje.toString()},
        {u"AdvGlowButton39"_s, u"Vizar IV"_s, u"AdvGlowButton39Click"_s, K::Program, kNormakv.toString()},
        // "Wyceny i Kosztorysy"
        {u"AdvGlowButton59"_s, u"Wyceny"_s, u"AdvGlowButton48Click"_s, K::Program, kKalkulacje.toString()},
        {u"AdvGlowButton51"_s, u"Kosztorysy"_s, u"AdvGlowButton39Click"_s, K::Program, kNormakv.toString()},
        {u"AdvGlowButton50"_s, u"Kody CPV,CPC"_s, u"AdvGlowButton50Click"_s, K::WebPage, u"CPV_CODES_ADDRESS"_s},
        {u"AdvGlowButton54"_s, u"Licytacje elektroniczne"_s, u"AdvGlowButton54Click"_s, K::WebPage,
         u"E_LICITATIONS_ADDRESS"_s},
        {u"AdvGlowButton53"_s, u"Aukcje elektroniczne"_s, u"AdvGlowButton53Click"_s, K::WebPage,
         u"E_AUCTIONS_ADDRESS"_s},
        {u"AdvGlowButton52"_s, u"Europejskie zamówienia publiczne"_s, u"AdvGlowButton52Click"_s, K::WebPage,
         u"EU_PROCUREMENT_ADDRESS"_s},
        {u"AdvGlowButton56"_s, u"Polskie zamówienia publiczne"_s, u"AdvGlowButton56Click"_s, K::WebPage,
         u"PL_PROCUREMENT_ADDRESS"_s},
        // second "Dodatki" page
        {u"AdvGlowButton60"_s, u"Tłumacz"_s, u"AdvGlowButton26Click"_s, K::WebPage, u"TRANSLATOR_ADDRESS"_s},
        {u"AdvGlowButton61"_s, u"Mapy"_s, u"AdvGlowButton27Click"_s, K::WebPage, u"MAPS_ADDRESS"_s},
        {u"AdvGlowButton62"_s, u"Akty prawne"_s, u"AdvGlowButton28Click"_s, K::WebPage, u"LEGAL_ACTS_ADDRESS"_s},
        {u"AdvGlowButton66"_s, u"Wiadomości"_s, u"AdvGlowButton38Click"_s, K::WebPage, u"LEGAL_ACTS_ADDRESS"_s},
        {u"AdvGlowButton63"_s, u"D-Erodu"_s, u"AdvGlowButton29Click"_s, K::WebPage,
         u"CONSTRUCTION_PORTAL_ADDRESS"_s},
        {u"AdvGlowButton65"_s, u"Notatnik"_s, u"AdvGlowButton37Click"_s, K::Program, kNotepad.toString()},
        {u"AdvGlowButton64"_s, u"Zavadizad"_s, u"AdvGlowButton36Click"_s, K::Program, kZavadizad.toString()},
        {u"AdvGlowButton68"_s, u"Kalkulator"_s, u"AdvGlowButton39Click"_s, K::Program, kNormakv.toString()},
        {u"AdvGlowButton69"_s, u"Vivozid AR"_s, u"AdvGlowButton39Click"_s, K::Program, kNormakv.toString()},
    };
    return table;
}

// A key that matches none of the three companion programs falls through to Notepad, so an unknown
// key gives Notepad's path as well. With C:\Windows as the Windows directory the result is
// C:\Windows\notepad.exe.
QString programPath(const QString &applicationFolder, QStringView key, const QString &windowsDirectory)
{
    const QDir folder(applicationFolder);
    if (key == kZavadizad)
        return folder.filePath(u"dodatki/terminarz/rerivodedireruvure.exe"_s);
    if (key == kNormakv)
        return folder.filePath(u"dodatki/NORMAKV/NORMAKV.exe"_s);
    if (key == kKalkulacje)
        return folder.filePath(u"dodatki/kalkulacje/kalkulacje.exe"_s);
    if (windowsDirectory.isEmpty())
        return u"notepad.exe"_s;
    return windowsDirectory + u"\\notepad.exe"_s;
}

// The page is kept as a plain pointer and is not owned, so it must outlive the launcher's last web
// action. selectPage must hold a callable, as calling an empty std::function throws.
Launcher::Launcher(QWidget *browserPage, std::function<void(int)> selectPage, const QString &applicationFolder,
                   QObject *parent)
    : QObject(parent), m_page(browserPage), m_selectPage(std::move(selectPage)), m_folder(applicationFolder)
{
    setObjectName(u"AddonLauncher"_s);
}

// Meant to be called once for a root: each call adds new connections, and a second one would make
// a click run its handler twice.
void Launcher::connectButtons(QObject *root)
{
    for (const AddonAction &a : addonTable()) {
        auto *button = root->findChild<QAbstractButton *>(a.button);
        // A row whose button is not below the root is passed over, so a root may hold just some of
        // the buttons.
        if (!button)
            continue;
        const QByteArray slot = a.handler.toLatin1();
        // indexOfSlot() wants the full signature, such as AdvGlowButton26Click(), hence the added
        // brackets.
        const int index = metaObject()->indexOfSlot((slot + "()").constData());
        if (index < 0)
            continue;
        const QMetaMethod method = metaObject()->method(index);
        // The lambda takes no argument, so the checked flag of clicked() is dropped. With the
        // launcher as context, the connection ends when the launcher is destroyed.
        connect(button, &QAbstractButton::clicked, this, [this, method] { method.invoke(this); });
    }
}

QWidget *Launcher::ensureBrowser()
{
    // m_browser is a QPointer: it turns null if the view is destroyed elsewhere, and the next call
    // then builds a new one.
    if (m_browser)
        return m_browser;
    // A layout the page already has is reused, as a widget can have only one.
    auto *layout = m_page->layout() ? m_page->layout() : new QVBoxLayout(m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *view = nullptr;
    if (CreateBrowser create = browserFactory())
        view = create(m_page);
    // Null here covers both a missing factory and a factory that returned no widget.
    if (!view)
        view = new QTextBrowser(m_page);
    view->setObjectName(u"WebBrowser1"_s);
    view->setAccessibleName(u"Przeglądarka"_s);
    layout->addWidget(view);
    m_browser = view;
    return view;
}

void Launcher::openWebPage(QStringView settingName)
{
    const QUrl url(platform::setting(settingName));
    m_requested = url;
    QWidget *browser = ensureBrowser();
    // The text view needs the address escaped, as it goes into HTML both as link target and as
    // text. Another view gets it through its url property by name, so no web engine header is
    // needed here.
    if (auto *text = qobject_cast<QTextBrowser *>(browser))
        text->setHtml(u"<a href=\"%1\">%1</a>"_s.arg(url.toString().toHtmlEscaped()));
    else
        browser->setProperty("url", url);
    // Selected last, so that the page already holds its browser when it comes to the front.
    m_selectPage(kBrowserPage);
}

void Launcher::startProgram(QStringView key)
{
#ifndef Q_OS_WIN
    if (key == kNotepad) {
        // No Notepad here: the desktop's plain-text editor starts with an empty document.
        platform::startTextEditor();
        return;
    }
#endif
    // A missing or failing program is not reported.
    platform::startProgram(programPath(m_folder, key, platform::windowsDirectory()));
}

// connectButtons() finds these slots by name as text: after a rename the buttons stay unconnected
// until addonTable() uses the new name.
void Launcher::AdvGlowButton26Click() { openWebPage(u"TRANSLATOR_ADDRESS"); }
void Launcher::AdvGlowButton27Click() { openWebPage(u"MAPS_ADDRESS"); }
void Launcher::AdvGlowButton28Click() { openWebPage(u"LEGAL_ACTS_ADDRESS"); }
void Launcher::AdvGlowButton38Click() { openWebPage(u"LEGAL_ACTS_ADDRESS"); }
void Launcher::AdvGlowButton29Click() { openWebPage(u"CONSTRUCTION_PORTAL_ADDRESS"); }
void Launcher::AdvGlowButton37Click() { startProgram(kNotepad); }
void Launcher::AdvGlowButton36Click() { startProgram(kZavadizad); }
void Launcher::AdvGlowButton39Click() { startProgram(kNormakv); }
void Launcher::AdvGlowButton48Click() { startProgram(kKalkulacje); }
void Launcher::AdvGlowButton50Click() { openWebPage(u"CPV_CODES_ADDRESS"); }
void Launcher::AdvGlowButton54Click() { openWebPage(u"E_LICITATIONS_ADDRESS"); }
void Launcher::AdvGlowButton53Click() { openWebPage(u"E_AUCTIONS_ADDRESS"); }
void Launcher::AdvGlowButton52Click() { openWebPage(u"EU_PROCUREMENT_ADDRESS"); }
void Launcher::AdvGlowButton56Click() { openWebPage(u"PL_PROCUREMENT_ADDRESS"); }

} // namespace addons
