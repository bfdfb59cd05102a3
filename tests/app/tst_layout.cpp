// The two layouts: a portable application folder recognised by its marker, and an installed
// program whose application folder is the user's data folder, filled from the pristine files.
//
// The installed start runs against a fake installation made from the build's pristine files,
// or, when TARVIK_INSTALLED_ROOT names one, against an unpacked package (the package check).
#include "app/layout.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "components/ribbon/ribbon.h"
#include "platform/messages.h"
#include "fleet/ui/vehiclespage.h"
#include "tests/support/appfolder.h"
#include "tests/support/testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <sqlite3.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace
{

const QString kTransport = u"TARVIK 2015 - TRANSPORT"_s;

QByteArray sha256(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

// Every file below a folder with its SHA-256, to see that nothing under it changed.
QMap<QString, QByteArray> fingerprint(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path), sha256(path));
    }
    return out;
}

// The one number a query returns, read without writing anything (the file may lie in a
// read-only folder); -1 when it cannot be read.
int number(const QString &db, const char *sql)
{
    const QByteArray uri =
        "file:" + QUrl::fromLocalFile(db).path(QUrl::FullyEncoded).toUtf8() + "?immutable=1";
    sqlite3 *handle = nullptr;
    int value = -1;
    if (sqlite3_open_v2(uri.constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return value;
}

void setWritable(const QString &path, bool writable)
{
    QFileDevice::Permissions p = QFile::permissions(path);
    const QFileDevice::Permissions write = QFile::WriteOwner | QFile::WriteUser;
    QFile::setPermissions(path, writable ? p | write : p & ~(write | QFile::WriteGroup | QFile::WriteOther));
}

// A read-only installation: <root>/usr/lib/tarvik/ (the program's folder, no marker) and
// <root>/usr/share/tarvik/ (the pristine files). Either an unpacked package or a fake one.
class Installation
{
public:
    Installation()
    {
        const QString given = qEnvironmentVariable("TARVIK_INSTALLED_ROOT");
        if (!given.isEmpty()) {
            m_root = given;
            return;
        }
        m_root = m_dir.path();
        QDir(m_root).mkpath(u"usr/lib/tarvik"_s);
        QDir(m_root).mkpath(u"usr/share/tarvik"_s);
        const QDir pristine(AppFolder::pristineDir());
        for (const QString &f : pristine.entryList(QDir::Files)) {
            const QString target = QDir(share()).filePath(f);
            QFile::copy(pristine.filePath(f), target);
            setWritable(target, false);
        }
        for (const QString &d : {program(), share()})
            setWritable(d, false);
    }
    ~Installation()
    {
        if (m_dir.path() != m_root)
            return;
        for (const QString &d : {program(), share()})
            setWritable(d, true); // so that the temporary folder can go
    }
    QString program() const { return m_root + u"/usr/lib/tarvik"_s; }
    QString share() const { return m_root + u"/usr/share/tarvik"_s; }

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// The start of main(): the layout decided, the data folder prepared, the current directory
// at the application folder, the windows created and shown.
struct InstalledStart {
    InstalledStart(const Installation &installation, const QString &dataHome)
    {
        layout = app::decideLayout(installation.program(), kTransport, dataHome);
        error = app::prepareApplicationFolder(layout);
        previousDir = QDir::currentPath();
        QDir::setCurrent(layout.applicationFolder);
        windows = std::make_unique<app::Windows>(kTransport, layout.applicationFolder, layout.layout);
        windows->gl->show();
    }
    ~InstalledStart()
    {
        windows.reset();
        QDir::setCurrent(previousDir);
    }
    QString file(const QString &name) const { return QDir(layout.applicationFolder).filePath(name); }

    app::FolderLayout layout;
    QString error;
    QString previousDir;
    std::unique_ptr<app::Windows> windows;
};

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void editionFolderName_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("folder");
        QTest::newRow("transport") << kTransport << u"tarvik-2015-transport"_s;
        QTest::newRow("dash without blanks") << u"TARVIK 2015-DEKLARACJE"_s << u"tarvik-2015-deklaracje"_s;
        QTest::newRow("default edition") << u"Remvid KV"_s << u"remvid-kv"_s;
        QTest::newRow("blanks and marks at the ends") << u"  Ulvex KV! "_s << u"ulvex-kv"_s;
        QTest::newRow("Polish letters are left out") << u"Żuraw ąę 2"_s << u"uraw-2"_s;
        QTest::newRow("nothing usable") << u" - "_s << u"tarvik"_s;
    }
    void editionFolderName()
    {
        QFETCH(QString, edition);
        QFETCH(QString, folder);
        QCOMPARE(app::editionFolderName(edition), folder);
    }

    // The marker decides, not whether the folder can be written: root can write anywhere.
    void markerDecidesTheLayout()
    {
        QTemporaryDir program;
        const app::FolderLayout installed =
            app::decideLayout(program.path(), kTransport, u"/home/u/.local/share"_s);
        QCOMPARE(installed.layout, app::Layout::Installed);
        QCOMPARE(installed.applicationFolder, u"/home/u/.local/share/tarvik/tarvik-2015-transport"_s);
        QCOMPARE(installed.pristineFolder, QDir::cleanPath(program.path() + u"/../../share/tarvik"_s));

        QFile marker(QDir(program.path()).filePath(QString::fromUtf16(app::portableMarker)));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        const app::FolderLayout portable =
            app::decideLayout(program.path(), kTransport, u"/home/u/.local/share"_s);
        QCOMPARE(portable.layout, app::Layout::Portable);
        QCOMPARE(portable.applicationFolder, QDir::cleanPath(program.path()));
        QVERIFY(app::prepareApplicationFolder(portable).isEmpty());
        QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QString::fromUtf16(app::portableMarker)}); // nothing laid out by the program
        QVERIFY(app::describeLayout(portable).startsWith(u"Układ: przenośny"_s));
        QVERIFY(app::describeLayout(installed).contains(u"tarvik-2015-transport"_s));
    }

    // First start: the data folder is made and filled; the installation stays as it was; the
    // vehicles page lists the sample fleet; nothing is reported.
    void firstInstalledStart()
    {
        const Installation installation;
        const auto before = fingerprint(installation.share());
        QVERIFY(!before.isEmpty());
        QTemporaryDir home;
        platform::MessageRecorder recorder;
        {
            InstalledStart start(installation, home.path());
            QCOMPARE(start.error, QString());
            QCOMPARE(start.layout.applicationFolder, home.path() + u"/tarvik/tarvik-2015-transport"_s);
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QVERIFY2(QFileInfo(start.file(it.key())).isWritable(), qPrintable(it.key()));
            QVERIFY(QDir(start.file(u"Pobrane"_s)).isEmpty());

            app::MainWindow *gl = start.windows->gl;
            QVERIFY(gl->PageControl1->tabBar()->isHidden());
            QCOMPARE(gl->PageControl1->currentWidget(), gl->TabSheet8);
            const int fleet = number(installation.share() + u"/auta.db"_s, "select count(*) from auta");
            QVERIFY(fleet > 0);
            QTRY_COMPARE(start.windows->vehiclesPage.get()->DBGrid6->model()->rowCount(), fleet);
            // the tree file was read from the data folder, the current directory
            QVERIFY(gl->TreeView2->topLevelItemCount() > 0);
            // "Moje dokumenty" shows the empty download folder without a word
            gl->ribbonButton(u"AdvToolBarButton15"_s)->click();
            QCOMPARE(gl->PageControl1->currentWidget(), gl->TabSheet9);
            QCOMPARE(gl->TreeView1->topLevelItemCount(), 0);
        }
        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.messages.join(u" | "_s)));
        // the identifier counter was seeded in the user's own copy, not in the pristine one
        const QString data = home.path() + u"/tarvik/tarvik-2015-transport"_s;
        QCOMPARE(number(data + u"/ulvex.db"_s, "select count(*) from id"), 1);
        QCOMPARE(number(installation.share() + u"/ulvex.db"_s, "select count(*) from id"), 0);
        QCOMPARE(fingerprint(installation.share()), before);
        QVERIFY(!QFileInfo::exists(installation.program() + u"/Pobrane"_s));
    }

    // A later start keeps what the user changed; a file the user removed comes back pristine.
    void laterStartKeepsUsersFiles()
    {
        const Installation installation;
        QTemporaryDir home;
        const app::FolderLayout layout = app::decideLayout(installation.program(), kTransport, home.path());
        QCOMPARE(app::prepareApplicationFolder(layout), QString());
        const QDir data(layout.applicationFolder);
        QFile user(data.filePath(u"auta.db"_s));
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write("the user's own file");
        user.close();
        QVERIFY(QFile::remove(data.filePath(u"tree.txt"_s)));
        QFile download(data.filePath(u"Pobrane/umowa.pdf"_s));
        QVERIFY(download.open(QIODevice::WriteOnly));
        download.close();

        QCOMPARE(app::prepareApplicationFolder(layout), QString());
        QVERIFY(user.open(QIODevice::ReadOnly));
        QCOMPARE(user.readAll(), QByteArray("the user's own file"));
        QCOMPARE(sha256(data.filePath(u"tree.txt"_s)), sha256(installation.share() + u"/tree.txt"_s));
        QVERIFY(QFileInfo::exists(data.filePath(u"Pobrane/umowa.pdf"_s)));
        QVERIFY(data.entryList({u".*.part"_s}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void dataFolderCannotBeMade()
    {
        const Installation installation;
        QTemporaryDir home;
        QFile blocker(home.filePath(u"tarvik"_s)); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const app::FolderLayout layout = app::decideLayout(installation.program(), kTransport, home.path());
        QCOMPARE(app::prepareApplicationFolder(layout),
                 u"Nie można utworzyć folderu danych %1"_s.arg(layout.applicationFolder));
    }

    // A data folder, or tarvik/ above it, that another user owns or may write in is refused
    // with a message naming it, and nothing is copied into it.
    void foldersOfOthersAreRefused_data()
    {
        QTest::addColumn<QString>("folder"); // below the data home
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("owner"); // -1: this user
        QTest::newRow("tarvik/ writable by everyone") << u"tarvik"_s << 0777 << -1;
        QTest::newRow("data folder writable by everyone") << u"tarvik/tarvik-2015-transport"_s << 0703 << -1;
        QTest::newRow("tarvik/ of another user") << u"tarvik"_s << 0755 << 65534;
        QTest::newRow("data folder of another user") << u"tarvik/tarvik-2015-transport"_s << 0700 << 65534;
    }
    void foldersOfOthersAreRefused()
    {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        QFETCH(int, owner);
        if (owner >= 0 && geteuid() != 0)
            QSKIP("giving a folder to another user needs the administrator");
        const Installation installation;
        QTemporaryDir home;
        const QString path = home.filePath(folder);
        QVERIFY(QDir().mkpath(path));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        if (owner >= 0)
            QVERIFY(::chown(QFile::encodeName(path).constData(), uid_t(owner), gid_t(-1)) == 0);
        const app::FolderLayout layout = app::decideLayout(installation.program(), kTransport, home.path());
        const QString error = app::prepareApplicationFolder(layout);
        QVERIFY2(error.startsWith(u"Folder danych %1 "_s.arg(path)), qPrintable(error));
        QVERIFY(!QFileInfo::exists(layout.applicationFolder + u"/auta.db"_s));
        QVERIFY(!QFileInfo::exists(layout.applicationFolder + u"/Pobrane"_s));
        ::chown(QFile::encodeName(path).constData(), geteuid(), gid_t(-1));
    }

    // Pobrane is a symbolic link planted in the data folder: the start refuses it, naming it,
    // and makes nothing where it points.
    void plantedPobraneLinkIsRefused()
    {
        const Installation installation;
        QTemporaryDir home;
        QTemporaryDir elsewhere;
        const app::FolderLayout layout = app::decideLayout(installation.program(), kTransport, home.path());
        QVERIFY(QDir().mkpath(layout.applicationFolder));
        QVERIFY(::chmod(QFile::encodeName(home.filePath(u"tarvik"_s)).constData(), 0700) == 0);
        QVERIFY(::chmod(QFile::encodeName(layout.applicationFolder).constData(), 0700) == 0);
        const QString link = layout.applicationFolder + u"/Pobrane"_s;
        QVERIFY(QFile::link(elsewhere.path(), link));
        const QString error = app::prepareApplicationFolder(layout);
        QVERIFY2(error.contains(link), qPrintable(error));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void noPristineFiles()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(u"usr/lib/tarvik"_s));
        const app::FolderLayout layout =
            app::decideLayout(root.filePath(u"usr/lib/tarvik"_s), kTransport, root.filePath(u"home"_s));
        QCOMPARE(app::prepareApplicationFolder(layout),
                 u"Brak plików instalacji w folderze %1"_s.arg(root.filePath(u"usr/share/tarvik"_s)));
    }
};

TARVIK_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
