/*
 * Checks the folder tree that is built from a directory on disk and the translation of the
 * selected node back into a folder path. Each test lays out real folders in a temporary directory,
 * rebuilds a QTreeWidget from them and compares the nodes, mostly flattened to a list of strings.
 * The order of siblings depends on the file system, so tests either sort them or compare with what
 * readdir() reports.
 */
#include "documents/foldertree.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <dirent.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The nodes in tree order, each as "<depth>:<text>"; siblings sorted by text when the order
// the file system enumerates them in is not what a test is about.
void outline(const QTreeWidgetItem *parent, int depth, bool sorted, QStringList &out)
{
    // Sorting works on this copied list of pointers, so the tree under test keeps its own order.
    QList<const QTreeWidgetItem *> children;
    for (int i = 0; i < parent->childCount(); ++i)
        children << parent->child(i);
    if (sorted)
        std::sort(children.begin(), children.end(), [](auto *a, auto *b) { return a->text(0) < b->text(0); });
    for (const QTreeWidgetItem *child : children) {
        // The depth is filled in first and the folder name last, so a percent sign in a name is
        // not taken for a placeholder.
        out << u"%1:%2"_s.arg(depth).arg(child->text(0));
        outline(child, depth + 1, sorted, out);
    }
}

QStringList outline(const QTreeWidget &tree, bool sorted = false)
{
    QStringList out;
    // The invisible root's children are the top-level items, which therefore get depth 0:
    // Kadry/Umowy comes out as "0:Kadry", "1:Umowy".
    outline(tree.invisibleRootItem(), 0, sorted, out);
    return out;
}

// mkpath() creates missing parents and accepts folders that exist, so paths may share a beginning.
// A failure aborts the whole run, since a QVERIFY in here would merely leave this helper.
void makeFolders(const QString &root, const QStringList &relative)
{
    for (const QString &r : relative)
        if (!QDir(root).mkpath(r))
            qFatal("cannot create %s", qPrintable(r));
}

// The names of the sub-folders of folder in the order readdir() returns them.
QStringList readdirOrder(const QString &folder)
{
    // Entry types are not looked at, so the folder must hold nothing but sub-folders. One that
    // cannot be opened gives an empty list.
    QStringList names;
    DIR *d = opendir(QFile::encodeName(folder).constData());
    if (!d)
        return names;
    while (const dirent *e = readdir(d)) {
        // decodeName() makes a copy, which is needed because the next readdir() may overwrite the
        // entry.
        const QString name = QFile::decodeName(e->d_name);
        if (name != u"."_s && name != u".."_s)
            names << name;
    }
    closedir(d);
    return names;
}

QStringList topLevelTexts(const QTreeWidget &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    return texts;
}

} // namespace

class TestFolderTree : public QObject
{
    Q_OBJECT
private slots:
    void emptyFolderGivesEmptyTree()
    {
        QTemporaryDir root;
        QTreeWidget tree;
        // A leftover node shows that a rebuild clears the tree even when there is nothing to put
        // in.
        new QTreeWidgetItem(&tree, QStringList{u"old"_s});
        documents::rebuildFolderTree(&tree, root.path());
        QCOMPARE(tree.topLevelItemCount(), 0);
        // Repainting and the application-wide override cursor must be back to normal after the
        // rebuild, also when no folder was found.
        QVERIFY(tree.updatesEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void missingFolderGivesEmptyTreeWithoutError()
    {
        QTemporaryDir root;
        QTreeWidget tree;
        documents::rebuildFolderTree(&tree, root.filePath(u"Pobrane"_s));
        QCOMPARE(tree.topLevelItemCount(), 0);
    }

    void subFoldersNestedAndFilesLeftOut()
    {
        QTemporaryDir root;
        makeFolders(root.path(),
                    {u"Kadry/Umowy/Zlecenia"_s, u"Kadry/Umowy/Aneksy"_s, u"Kadry/Wzory"_s, u"Pojazdy/OC"_s});
        // The temporary QFile closes at the end of the statement and leaves an empty file behind,
        // one inside a folder and one at the top.
        QFile(root.filePath(u"Kadry/umowa.doc"_s)).open(QIODevice::WriteOnly);
        QFile(root.filePath(u"plik.txt"_s)).open(QIODevice::WriteOnly);
        QTreeWidget tree;
        new QTreeWidgetItem(&tree, QStringList{u"old"_s});
        documents::rebuildFolderTree(&tree, root.path());
        QCOMPARE(outline(tree, true), (QStringList{u"0:Kadry"_s, u"1:Umowy"_s, u"2:Aneksy"_s, u"2:Zlecenia"_s,
                                                   u"1:Wzory"_s, u"0:Pojazdy"_s, u"1:OC"_s}));
    }

    void hiddenAndDotFoldersLeftOutWithEverythingBelow()
    {
        QTemporaryDir root;
        // Widoczny is itself a visible name, so it would show up if the walk merely skipped the
        // hidden node and went on below it.
        makeFolders(root.path(), {u".ukryty/Widoczny"_s, u"Kadry/.git/objects"_s, u"Kadry/Umowy"_s});
        QTreeWidget tree;
        documents::rebuildFolderTree(&tree, root.path());
        QCOMPARE(outline(tree), (QStringList{u"0:Kadry"_s, u"1:Umowy"_s}));
    }

    void orderIsTheFileSystemsEnumerationOrder()
    {
        QTemporaryDir root;
        QStringList names;
        // Names run from folder00 to folder39. With this many, a file system that does not
        // enumerate by name is likely to reveal a tree that sorts.
        for (int i = 0; i < 40; ++i)
            names << u"folder%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        makeFolders(root.path(), names);
        const QStringList expected = readdirOrder(root.path());
        QTreeWidget tree;
        documents::rebuildFolderTree(&tree, root.path());
        QCOMPARE(topLevelTexts(tree), expected);
    }

    void symbolicLinkLoopEnds()
    {
        QTemporaryDir root;
        makeFolders(root.path(), {u"Kadry/Umowy"_s});
        // Walking petla would lead back to Kadry/Umowy/petla without end, and walking korzen would
        // pull in the whole file system.
        QVERIFY(QFile::link(root.path(), root.filePath(u"Kadry/Umowy/petla"_s)));
        QVERIFY(QFile::link(u"/"_s, root.filePath(u"Kadry/korzen"_s)));
        QTreeWidget tree;
        documents::rebuildFolderTree(&tree, root.path());
        // the links get their nodes but are not walked
        QCOMPARE(outline(tree, true), (QStringList{u"0:Kadry"_s, u"1:Umowy"_s, u"2:petla"_s, u"1:korzen"_s}));
    }

    // An empty folder column means that an empty path is expected. A top-level node yields one
    // too, although its folder exists.
    void clickedFolder_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("folder");
        QTest::newRow("nothing selected") << QString() << QString();
        QTest::newRow("top-level node") << u"Kadry"_s << QString();
        QTest::newRow("one level below a top-level node") << u"Kadry/Umowy"_s << u"Kadry/Umowy"_s;
        QTest::newRow("two levels below") << u"Kadry/Umowy/Zlecenia"_s << u"Kadry/Umowy/Zlecenia"_s;
        QTest::newRow("folder removed since the tree was built") << u"Kadry/Stare"_s << QString();
    }

    void clickedFolder()
    {
        QFETCH(QString, select);
        QFETCH(QString, folder);
        QTemporaryDir root;
        makeFolders(root.path(), {u"Kadry/Umowy/Zlecenia"_s, u"Kadry/Stare"_s});
        QTreeWidget tree;
        documents::rebuildFolderTree(&tree, root.path());
        // Removing the folder after the build leaves a node with nothing behind it on disk.
        QVERIFY(QDir(root.filePath(u"Kadry/Stare"_s)).removeRecursively());
        if (!select.isEmpty()) {
            const QStringList parts = select.split(u'/');
            // findItems() without the recursive flag looks at top-level items. From there the loop
            // goes down one part at a time, and a part that is not found leaves node null and ends
            // the loop.
            QTreeWidgetItem *node = tree.findItems(parts.first(), Qt::MatchExactly).value(0);
            for (qsizetype i = 1; node && i < parts.size(); ++i) {
                QTreeWidgetItem *next = nullptr;
                for (int c = 0; c < node->childCount(); ++c)
                    if (node->child(c)->text(0) == parts[i])
                        next = node->child(c);
                node = next;
            }
            QVERIFY(node);
            QCOMPARE(documents::folderNodePath(node), select);
            tree.setCurrentItem(node);
        }
        QTreeWidgetItem *selectedBefore = tree.selectedItems().value(0);
        const QString expected = folder.isEmpty() ? QString() : root.path() + u'/' + folder;
        QCOMPARE(documents::clickedFolder(&tree, root.path()), expected);
        // Asking for the folder must leave the selection as it was, including no selection at all.
        QCOMPARE(tree.selectedItems().value(0), selectedBefore);
    }
};

TARVIK_TEST_MAIN(TestFolderTree)
#include "tst_foldertree.moc"
