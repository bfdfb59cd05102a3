/*
 * Tests the file list box against real temporary folders: which entries it shows and in what
 * order, which path forms it takes, when it rereads a folder and what stays after a failed call.
 * The tests build a folder, fill it with empty files, call showPath and compare the row texts with
 * the expected names. Opening a folder also moves the working directory of the whole process, so
 * each test declares a guard before its first showPath to put it back.
 */
#include "components/filelistbox.h"
#include "data/error.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Creates an empty file, or empties an existing one; the parent folder must already exist. A
// failure ends the whole program, because a QVERIFY here would only return from this helper.
void touch(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
}

// Returns the texts in row order, so comparing them with a list checks the sorting as well as the
// contents.
QStringList entries(const QListWidget &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}

// Puts the current directory back after each test.
class CurrentDirectory
{
public:
    ~CurrentDirectory() { QDir::setCurrent(m_saved); }

private:
    // Read when the guard is constructed, so the guard has to be declared before anything changes
    // the directory.
    QString m_saved = QDir::currentPath();
};

} // namespace

class TestFileListBox : public QObject
{
    Q_OBJECT
private slots:
    void listsOrdinaryFilesSortedAndMakesTheFolderCurrent()
    {
        CurrentDirectory keep;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"Kadry"_s));
        // The mixed case tells the sort orders apart: by character code "Zlecenie.xls" would come
        // before "umowa.doc", ignoring case it comes last. The dot file must not be listed.
        for (const QString &name :
             {u"umowa.doc"_s, u"Aneks.pdf"_s, u".ukryty.txt"_s, u"bez_rozszerzenia"_s, u"Zlecenie.xls"_s})
            touch(dir.filePath(name));
        // A link that leads to a folder must be left out just like the folder itself.
        QVERIFY(QFile::link(dir.filePath(u"Kadry"_s), dir.filePath(u"link_do_folderu"_s)));

        components::FileListBox list;
        list.showPath(dir.path() + u'/');
        QCOMPARE(entries(list),
                 (QStringList{u"Aneks.pdf"_s, u"bez_rozszerzenia"_s, u"umowa.doc"_s, u"Zlecenie.xls"_s}));
        // The temporary path may itself run through a link, while the system reports the working
        // directory resolved, hence canonicalPath.
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
        QCOMPARE(list.directory(), dir.path());
        QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list.font().family(), u"Tahoma"_s);
        QCOMPARE(list.font().pointSize(), 11);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.visualItemRect(list.item(0)).height(), 18);
    }

    void pathDesignatesAFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("closing separator") << u"Kadry/"_s << u"Kadry"_s;
        QTest::newRow("existing folder without separator") << u"Kadry"_s << u"Kadry"_s;
        QTest::newRow("a file names the folder it lies in") << u"Kadry/umowa.doc"_s << u"Kadry"_s;
    }

    void pathDesignatesAFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        CurrentDirectory keep;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"Kadry"_s));
        touch(dir.filePath(u"Kadry/umowa.doc"_s));
        components::FileListBox list;
        list.showPath(dir.filePath(path));
        QCOMPARE(list.directory(), dir.filePath(folder));
        QCOMPARE(entries(list), QStringList{u"umowa.doc"_s});
    }

    void sameFolderIsNotReadAgain()
    {
        CurrentDirectory keep;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"Pobrane/Kadry"_s));
        touch(dir.filePath(u"Pobrane/a.doc"_s));
        components::FileListBox list;
        list.showPath(dir.filePath(u"Pobrane/"_s));
        list.setCurrentRow(0);
        touch(dir.filePath(u"Pobrane/b.doc"_s));
        // Moves the working directory away, so the check below can show that a skipped reread
        // leaves it alone too.
        QVERIFY(QDir::setCurrent(dir.path()));

        list.showPath(dir.filePath(u"Pobrane"_s));
        list.showPath(dir.filePath(u"POBRANE/"_s)); // the same folder to a case-insensitive eye
        QCOMPARE(entries(list), QStringList{u"a.doc"_s});
        QCOMPARE(list.selectedFileName(), u"a.doc"_s);
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());

        // after another folder, the first one is read again
        list.showPath(dir.filePath(u"Pobrane/Kadry/"_s));
        QCOMPARE(entries(list), QStringList{});
        QCOMPARE(list.selectedFileName(), QString());
        list.showPath(dir.filePath(u"Pobrane/"_s));
        QCOMPARE(entries(list), (QStringList{u"a.doc"_s, u"b.doc"_s}));
    }

    void missingFolderRaisesAndKeepsTheCurrentDirectory()
    {
        CurrentDirectory keep;
        QTemporaryDir dir;
        touch(dir.filePath(u"a.doc"_s));
        components::FileListBox list;
        list.showPath(dir.path() + u'/');
        const QString missing = dir.filePath(u"Pobrane"_s);
        QString message;
        try {
            // If nothing is thrown, message stays empty and the comparison below fails.
            list.showPath(missing + u'/');
        } catch (const data::Error &e) {
            message = e.message();
        }
        QCOMPARE(message, u"Błąd wejścia/wyjścia: nie można otworzyć folderu "_s + missing);
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
        QCOMPARE(list.directory(), dir.path());
        QCOMPARE(entries(list), QStringList{u"a.doc"_s});
    }
};

TARVIK_TEST_MAIN(TestFileListBox)
#include "tst_filelistbox.moc"
