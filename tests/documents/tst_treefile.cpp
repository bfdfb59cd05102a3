/*
 * Checks how a text file whose indentation gives the depth of each line becomes a tree, first as
 * parsed nodes and then as items of a QTreeWidget. The outline functions flatten both forms into
 * the same list of depth and text, so one notation serves for the expected results. The parse
 * cases hand bytes straight to the parser and read its error field; the load cases write a
 * temporary file and catch data::Error. Where reading stops early, the nodes before that point are
 * expected to stay.
 */
#include "data/error.h"
#include "documents/treefile.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace
{

// The nodes in file order, each as "<depth>:<text>": depth and order fix the whole tree.
void outline(const QList<documents::TreeNode> &nodes, int depth, QStringList &out)
{
    // Preorder walk: a node comes before its children, and these before its next sibling. A with
    // child B, followed by C, gives 0:A, 1:B, 0:C.
    for (const documents::TreeNode &n : nodes) {
        out << u"%1:%2"_s.arg(depth).arg(n.text);
        outline(n.children, depth + 1, out);
    }
}

QStringList outline(const QList<documents::TreeNode> &nodes)
{
    QStringList out;
    outline(nodes, 0, out);
    return out;
}

void outline(const QTreeWidgetItem *parent, int depth, QStringList &out)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        out << u"%1:%2"_s.arg(depth).arg(parent->child(i)->text(0));
        outline(parent->child(i), depth + 1, out);
    }
}

QStringList outline(const QTreeWidget &tree)
{
    QStringList out;
    outline(tree.invisibleRootItem(), 0, out);
    return out;
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(u"tree.txt"_s);
    QFile f(path);
    // A short write counts as a failure too, and qFatal ends the whole program. On return f goes
    // out of scope and closes the file, so the caller finds it complete.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestTreeFile : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QString>("error");

        // The first line is level 0 whatever its indentation, and later lines are counted from the
        // left edge, not from that line: B has one tab, so it lands at level 1 under A.
        QTest::newRow("first line indented, one tab after it makes a child")
            << QByteArray("\t\tA\n\tB\nC") << QStringList{u"0:A"_s, u"1:B"_s, u"0:C"_s} << QString();
        // The same rule makes B invalid here: two tabs are level 2, while A counts as level 0 and
        // allows level 1 at the deepest. Reading stops, so C is missing from the expected nodes.
        QTest::newRow("first line indented, two tabs after it stop the load")
            << QByteArray("\tA\n\t\tB\nC") << QStringList{u"0:A"_s} << u"Invalid level (2) for item \"B\""_s;
        QTest::newRow("depths 0 1 2 1 0")
            << QByteArray("A\n\tB\n\t\tC\n\tD\nE")
            << QStringList{u"0:A"_s, u"1:B"_s, u"2:C"_s, u"1:D"_s, u"0:E"_s} << QString();
        QTest::newRow("shallower by two goes beside the earlier node at its depth")
            << QByteArray("A\n\tB\n\t\tC\n\t\t\tD\n\tE")
            << QStringList{u"0:A"_s, u"1:B"_s, u"2:C"_s, u"3:D"_s, u"1:E"_s} << QString();
        // Z and Y would fit the tree again, but nothing after the bad line is taken.
        QTest::newRow("two levels deeper after some nodes keeps the nodes before")
            << QByteArray("Umowy og\xc3\xb3lne\n\tNajem\nKadry\n\t\tUmowy\n\tZ\nY")
            << QStringList{u"0:Umowy ogólne"_s, u"1:Najem"_s, u"0:Kadry"_s}
            << u"Invalid level (2) for item \"Umowy\""_s;
        QTest::newRow("spaces for tabs, one level each, mixed too")
            << QByteArray("A\n B\n  C\n\t D\nE")
            << QStringList{u"0:A"_s, u"1:B"_s, u"2:C"_s, u"2:D"_s, u"0:E"_s} << QString();
        QTest::newRow("UTF-16 LE with BOM")
            << utf16(u"Ośrodek\r\n\tŻłób\r\nŁęg\r\n"_s, QStringConverter::Utf16LE)
            << QStringList{u"0:Ośrodek"_s, u"1:Żłób"_s, u"0:Łęg"_s} << QString();
        QTest::newRow("UTF-16 BE with BOM") << utf16(u"Ośrodek\n\tŻłób"_s, QStringConverter::Utf16BE)
                                            << QStringList{u"0:Ośrodek"_s, u"1:Żłób"_s} << QString();
        // The d is written as \x64 because a hexadecimal escape takes in the hex digits that
        // follow it; a plain d after \xB3 would become part of that escape.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3\x64\xC5\xBA\n\tx")
                                        << QStringList{u"0:Łódź"_s, u"1:x"_s} << QString();
        // Only the first mark is dropped. The literal is split so that the A is not read as
        // another digit of the escape before it.
        QTest::newRow("BOM, then a no-break space of zero width that stays")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                          "A")
            << QStringList{u"0:\uFEFFA"_s} << QString();
        QTest::newRow("UTF-8 without BOM")
            << QByteArray("\xC5\x9Arem\n\t\xC5\xBBory") << QStringList{u"0:Śrem"_s, u"1:Żory"_s} << QString();
        QTest::newRow("Windows-1250 without BOM, Polish letters")
            << QByteArray("Pojazdy\r\n\t\xB9\xEA\xB3\xF3\x9C\x9F\xBF\r\n\t\xA3\x8C\r\n")
            << QStringList{u"0:Pojazdy"_s, u"1:ąęłóśźż"_s, u"1:ŁŚ"_s} << QString();
        // 0xC5 opens a two-byte UTF-8 sequence whose second byte never comes, so the bytes are not
        // valid UTF-8 and the text is read as Windows-1250, where it is Ĺ.
        QTest::newRow("Windows-1250 ending in what would begin a UTF-8 sequence")
            << QByteArray("A\n\t\xC5") << QStringList{u"0:A"_s, u"1:Ĺ"_s} << QString();
        QTest::newRow("CR-only line ends")
            << QByteArray("A\r\tB\r\t\tC\rD\r") << QStringList{u"0:A"_s, u"1:B"_s, u"2:C"_s, u"0:D"_s}
            << QString();
        QTest::newRow("mixed line ends") << QByteArray("A\r\n\tB\n\tC\rD")
                                         << QStringList{u"0:A"_s, u"1:B"_s, u"1:C"_s, u"0:D"_s} << QString();
        // An empty line has no indentation, hence level 0, and can be a parent: C with its one tab
        // becomes its child, not a second child of A.
        QTest::newRow("empty lines are top-level nodes, a final line end adds none")
            << QByteArray("A\n\tB\n\n\tC\r\n\r\n")
            << QStringList{u"0:A"_s, u"1:B"_s, u"0:"_s, u"1:C"_s, u"0:"_s} << QString();
        QTest::newRow("trailing blanks kept")
            << QByteArray("A \t\n\tB  \n") << QStringList{u"0:A \t"_s, u"1:B  "_s} << QString();
        QTest::newRow("empty file") << QByteArray() << QStringList{} << QString();
        // One tab and 4095 letters make 4096, the longest line accepted; the tab counts although
        // it is not in the node's text.
        QTest::newRow("a line of 4096 characters is taken")
            << QByteArray("A\n\t" + QByteArray(4095, 'x') + "\nB")
            << QStringList{u"0:A"_s, u"1:"_s + QString(4095, u'x'), u"0:B"_s} << QString();
        QTest::newRow("a line of 4097 characters stops the reading, the nodes before stay")
            << QByteArray("A\n\tB\n" + QByteArray(4097, 'x') + "\nC") << QStringList{u"0:A"_s, u"1:B"_s}
            << u"Plik \"tree.txt\": wiersz 3 jest dłuższy niż 4096 znaków; dalsza część pliku nie została wczytana"_s;
        QTest::newRow("indentation counts toward the length")
            << QByteArray("A\n" + QByteArray(5000, '\t')) << QStringList{u"0:A"_s}
            << u"Plik \"tree.txt\": wiersz 2 jest dłuższy niż 4096 znaków; dalsza część pliku nie została wczytana"_s;
    }

    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, nodes);
        QFETCH(QString, error);
        // Without a second argument the messages call the file tree.txt, as the expected texts
        // above show.
        const documents::TreeFile file = documents::parseTreeFile(bytes);
        QCOMPARE(outline(file.nodes), nodes);
        QCOMPARE(file.error, error);
    }

    void windows1250MatchesTheCodePage()
    {
        QStringDecoder reference("windows-1250");
        if (!reference.isValid())
            QSKIP("this Qt has no Windows-1250 converter to compare with");
        QByteArray high;
        // These are 128 bytes, and the first cannot begin a UTF-8 sequence, so the text has to be
        // taken as Windows-1250. The int counter can pass 0xFF and end the loop.
        for (int b = 0x80; b <= 0xFF; ++b)
            high.append(char(b));
        QCOMPARE(documents::decodeTreeFileText(high), reference.decode(high));
    }

    void loadFillsTheTreeInOneInsertion()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "Kadry\n\tUmowy\n\t\tZlecenia\nPojazdy\n");
        QTreeWidget tree;
        new QTreeWidgetItem(&tree, QStringList{u"old"_s});
        // Set up after the old item is added, so that only the rows inserted by the load are
        // counted.
        QSignalSpy inserted(tree.model(), &QAbstractItemModel::rowsInserted);
        QVERIFY(documents::loadTreeFile(&tree, path));
        QCOMPARE(outline(tree), (QStringList{u"0:Kadry"_s, u"1:Umowy"_s, u"2:Zlecenia"_s, u"0:Pojazdy"_s}));
        // Two top-level nodes but one signal: they go in together with their children already
        // attached, as a child added later would send a signal of its own.
        QCOMPARE(inserted.size(), 1);
        QVERIFY(tree.updatesEnabled());
    }

    void loadStopsAtInvalidLevelAfterFillingTheTree()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "Kadry\n\tUmowy\nPojazdy\n\t\tOC\nRest\n");
        QTreeWidget tree;
        new QTreeWidgetItem(&tree, QStringList{u"old"_s});
        QString message;
        try {
            documents::loadTreeFile(&tree, path);
        } catch (const data::Error &e) {
            message = e.message();
        }
        QCOMPARE(message, u"Invalid level (2) for item \"OC\""_s);
        QCOMPARE(outline(tree), (QStringList{u"0:Kadry"_s, u"1:Umowy"_s, u"0:Pojazdy"_s}));
        // Updates must be on again on the failing path too, or the tree would no longer repaint.
        QVERIFY(tree.updatesEnabled());
    }

    void loadOfAFileOver16MiBKeepsItsStartAndNamesIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count"); // top-level nodes kept
        const QByteArray line = "Kategoria " + QByteArray(1013, 'x') + '\n'; // 1024 bytes
        QByteArray lines;
        while (lines.size() <= documents::maxTreeFileBytes)
            lines += line;
        lines += "Ostatnia\n";
        // With 16 MiB and 1024 bytes a line, 16777216 / 1024 = 16384 lines are kept. The cast
        // gives the value the type declared for the column, which QTest insists on.
        QTest::newRow("short lines beyond 16 MiB") << lines << QString::fromLatin1(line.chopped(1))
                                                   << int(documents::maxTreeFileBytes / line.size());
        // The second line runs past the limit and leaves no node, not even a shortened one.
        QTest::newRow("one line of 50 MB") << QByteArray("Kadry\n" + QByteArray(50 * 1000 * 1000, 'x'))
                                           << u"Kadry"_s << 1;
    }

    void loadOfAFileOver16MiBKeepsItsStartAndNamesIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, first);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = writeFile(dir, bytes);
        QTreeWidget tree;
        QString message;
        try {
            documents::loadTreeFile(&tree, path);
        } catch (const data::Error &e) {
            message = e.message();
        }
        QVERIFY2(message.startsWith(u"Plik \""_s + path + u'"'), qPrintable(message));
        QCOMPARE(tree.topLevelItemCount(), count);
        QCOMPARE(tree.topLevelItem(0)->text(0), first);
        QCOMPARE(tree.topLevelItem(count - 1)->text(0), first);
    }

    // Many tiny lines under the size limit: the tree keeps the first maxTreeNodes of them and
    // the message names the file; a file of exactly that many lines is read whole.
    void loadOfTooManyLinesKeepsTheFirstAndNamesIt_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        QTest::newRow("one line too many") << documents::maxTreeNodes + 1 << true;
        QTest::newRow("a million one-character lines") << 1000000 << true;
        QTest::newRow("exactly the limit") << documents::maxTreeNodes << false;
    }
    void loadOfTooManyLinesKeepsTheFirstAndNamesIt()
    {
        QFETCH(int, lines);
        QFETCH(bool, cut);
        QByteArray bytes;
        bytes.reserve(qsizetype(lines) * 3);
        for (int i = 0; i < lines; ++i)
            bytes += i % 2 == 0 ? "a\n" : "\tb\n"; // a node with one child, again and again
        QTemporaryDir dir;
        const QString path = writeFile(dir, bytes);
        QTreeWidget tree;
        QString message;
        try {
            documents::loadTreeFile(&tree, path);
        } catch (const data::Error &e) {
            message = e.message();
        }
        if (cut)
            QCOMPARE(message, u"Plik \"%1\" ma więcej niż %2 wierszy; wczytano tylko jego początek"_s.arg(path).arg(
                                  documents::maxTreeNodes));
        else
            QCOMPARE(message, QString());
        // The file has two levels only, so the top-level items and their direct children make up
        // the whole tree.
        int nodes = tree.topLevelItemCount();
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            nodes += tree.topLevelItem(i)->childCount();
        QCOMPARE(nodes, documents::maxTreeNodes);
        // Given the path, the parser reports the same text as the loader throws, and an empty one
        // at exactly the limit.
        QCOMPARE(documents::parseTreeFile(bytes, path).error, message);
    }

    void missingFileLeavesTheTreeAlone()
    {
        QTemporaryDir dir;
        QTreeWidget tree;
        new QTreeWidgetItem(&tree, QStringList{u"old"_s});
        // A missing file is reported by false, not by an exception, and the tree is not emptied
        // beforehand.
        QVERIFY(!documents::loadTreeFile(&tree, dir.filePath(u"tree.txt"_s)));
        QCOMPARE(outline(tree), QStringList{u"0:old"_s});
    }
};

TARVIK_TEST_MAIN(TestTreeFile)
#include "tst_treefile.moc"
