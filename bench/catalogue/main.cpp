// Catalogue benchmarks, printed as "<figure> ours=<ms> anchor=<ms> ratio=<ours/anchor>" with the
// anchor measured in the same run. Each time is the processor time spent (this process and the
// programs it ran), the best of several runs, ours and the anchor's taken in turn: the machine
// is shared, and wall-clock time there mostly measures the others.
//   tree     loading a 20,000-line category tree file into a tree view (drawn once)
//            against reading the file's lines into a string list; goal: ratio <= 5
//   tree_memory  the heap the loaded tree holds per node, in bytes, against the bytes of an
//            average line of the same file; goal: ratio <= 40
//   click    a category click on a 100,000-row catalogue until the grid shows the result,
//            against the data layer's filter alone; goal: ratio <= 2.0
//   click_peer  the same click against a QSortFilterProxyModel over a QStandardItemModel
//            in a QTableView of the same size, painted; goal: ratio <= 0.2
//   click_limit the same click against the data layer's filter and a bare widget painting
//            the same page of texts in the same font; goal: ratio <= 1.3
//   folders  rebuilding the folder tree of a folder holding 10,000 folders
//            against `find <dir> -type d`; goal: ratio <= 3
#include "bench/catalogue/timing.h"
#include "app/style.h"
#include "documents/foldertree.h"
#include "documents/treefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

using namespace Qt::StringLiterals;

void clickFigure(const QTemporaryDir &dir);

constexpr int kRuns = 15;



// Processor time used so far by this process and by the programs it has waited for, in ms.
double cpuMs()
{
    timespec self{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &self);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return double(self.tv_sec) * 1e3 + double(self.tv_nsec) / 1e6 + ms(children.ru_utime) +
           ms(children.ru_stime);
}

// The least processor time of ours and of the anchor, their runs taken in turn: the machine
// is shared, and runs timed in two blocks would meet different load.
std::pair<double, double> bestPairMs(const Timed &ours, const Timed &anchor)
{
    std::vector<double> times[2];
    for (int i = 0; i <= kRuns; ++i) {
        for (int k = 0; k < 2; ++k) {
            const Timed &t = k == 0 ? ours : anchor;
            if (t.prepare)
                t.prepare();
            const double start = cpuMs();
            t.run();
            if (i > 0) // the first round warms caches and first allocations
                times[k].push_back(cpuMs() - start);
        }
    }
    return {*std::min_element(times[0].begin(), times[0].end()), *std::min_element(times[1].begin(), times[1].end())};
}

void print(const char *figure, double ours, double anchor)
{
    std::printf("%s ours=%.3f anchor=%.3f ratio=%.2f\n", figure, ours, anchor, ours / anchor);
    std::fflush(stdout);
}

// 20,000 lines: 400 top-level categories, each with 7 sub-categories of 6 entries each.
QByteArray treeFile()
{
    const QStringList words{u"Umowy"_s,
                            u"Świadectwa pracy"_s,
                            u"Zlecenia"_s,
                            u"Łączność"_s,
                            u"Pojazdy ciężarowe"_s,
                            u"Ubezpieczenia OC"_s,
                            u"Przetargi publiczne"_s};
    QString text;
    int lines = 0;
    for (int a = 0; lines < 20000; ++a) {
        text += u"%1 %2\r\n"_s.arg(words[a % words.size()]).arg(a);
        ++lines;
        for (int b = 0; b < 7 && lines < 20000; ++b) {
            text += u"\t%1 %2.%3\r\n"_s.arg(words[b]).arg(a).arg(b);
            ++lines;
            for (int c = 0; c < 6 && lines < 20000; ++c) {
                text += u"\t\tDokumenty %1.%2.%3 \r\n"_s.arg(a).arg(b).arg(c);
                ++lines;
            }
        }
    }
    return text.toUtf8();
}

void treeFigure(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"tree.txt"_s);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(treeFile()) < 0)
        qFatal("cannot write the tree file");
    out.close();

    // As at start-up: a shown, empty tree; making and destroying it is not counted.
    std::unique_ptr<QTreeWidget> tree;
    qsizetype anchorLines = 0;
    const auto [ours, anchor] = bestPairMs(
        {[&] {
             documents::loadTreeFile(tree.get(), path);
             QCoreApplication::processEvents(); // layout and the one drawing
         },
         [&] {
             tree.reset();
             tree = std::make_unique<QTreeWidget>();
             tree->resize(400, 600);
             tree->show();
             QCoreApplication::processEvents();
         }},
        {[&] {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                qFatal("cannot read the tree file");
            QTextStream in(&f);
            QStringList lines;
            QString line;
            while (in.readLineInto(&line))
                lines.append(line);
            anchorLines = lines.size();
        }});
    if (anchorLines != 20000)
        qFatal("the tree file has %lld lines", qlonglong(anchorLines));
    print("tree", ours, anchor);
}

// Bytes in malloc blocks (small and large).
std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The heap a loaded tree holds per node, against the bytes of an average line of its file.
void treeMemoryFigure(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"tree-memory.txt"_s);
    const QByteArray bytes = treeFile();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0)
        qFatal("cannot write the tree file");
    out.close();
    const qsizetype lines = bytes.count('\n');
    QTreeWidget tree;
    tree.resize(400, 600);
    tree.show();
    QCoreApplication::processEvents();
    const std::size_t before = heapInUse();
    documents::loadTreeFile(&tree, path);
    QCoreApplication::processEvents();
    const std::size_t after = heapInUse();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++nodes;
    if (nodes != lines)
        qFatal("the tree holds %d nodes of %lld lines", nodes, qlonglong(lines));
    print("tree_memory", double(after - before) / nodes, double(bytes.size()) / double(lines));
}

// 16 folders, each with 24 folders, each with 25 folders: 10,000 folders.
void makeFolders(const QString &root)
{
    QDir dir(root);
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 24; ++b)
            for (int c = 0; c < 25; ++c)
                if (!dir.mkpath(u"Kategoria %1/Podkategoria %2/Rok %3"_s.arg(a).arg(b).arg(2000 + c)))
                    qFatal("cannot create the folders");
}

void foldersFigure(const QTemporaryDir &dir)
{
    const QString root = dir.filePath(u"Pobrane"_s);
    makeFolders(root);
    QTreeWidget tree;
    tree.resize(400, 600);
    tree.show();
    QCoreApplication::processEvents();
    const auto [ours, anchor] = bestPairMs({[&] {
                                               documents::rebuildFolderTree(&tree, root);
                                               QCoreApplication::processEvents();
                                           }},
                                           {[&] {
                                               QProcess find;
                                               find.start(u"find"_s, {root, u"-type"_s, u"d"_s});
                                               if (!find.waitForFinished(60000) || find.exitCode() != 0)
                                                   qFatal("find failed");
                                               if (find.readAllStandardOutput().count('\n') != 10001)
                                                   qFatal("find listed another number of folders");
                                           }});
    print("folders", ours, anchor);
}


int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::applySilverStyle(app); // the look the application runs with
    const QStringList only = app.arguments().mid(1);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    if (only.isEmpty() || only.contains(u"tree"_s))
        treeFigure(dir);
    if (only.isEmpty() || only.contains(u"tree_memory"_s))
        treeMemoryFigure(dir);
    if (only.isEmpty() || only.contains(u"folders"_s))
        foldersFigure(dir);
    if (only.isEmpty() || only.contains(u"click"_s))
        clickFigure(dir);
    return 0;
}
