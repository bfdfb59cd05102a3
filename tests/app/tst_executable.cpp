// The built program carries no path of the folder it was built in: a folder that exists only
// where it was built could be created by anyone elsewhere, and a program that looks there for
// code would run theirs.
#include <QFile>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace
{

struct Section {
    QByteArray name;
    QByteArray bytes;
};

// The sections of a 64-bit little-endian ELF file that are loaded into memory when it runs:
// everything the program can read at run time. Debug information stays on disk and is left out.
QList<Section> loadedSections(const QByteArray &elf)
{
    QList<Section> out;
    if (elf.size() < 64 || !elf.startsWith("\x7f" "ELF\x02\x01"))
        return out;
    const auto u16 = [&elf](qsizetype at) { return qFromLittleEndian<quint16>(elf.constData() + at); };
    const auto u32 = [&elf](qsizetype at) { return qFromLittleEndian<quint32>(elf.constData() + at); };
    const auto u64 = [&elf](qsizetype at) { return qFromLittleEndian<quint64>(elf.constData() + at); };
    const qsizetype table = qsizetype(u64(0x28));
    const int entrySize = u16(0x3A);
    const int count = u16(0x3C);
    const int namesIndex = u16(0x3E);
    if (entrySize < 64 || table + qsizetype(count) * entrySize > elf.size() || namesIndex >= count)
        return out;
    const qsizetype names = qsizetype(u64(table + namesIndex * entrySize + 0x18));
    constexpr quint32 noBits = 8;
    constexpr quint64 alloc = 2;
    for (int i = 0; i < count; ++i) {
        const qsizetype h = table + qsizetype(i) * entrySize;
        const qsizetype offset = qsizetype(u64(h + 0x18));
        const qsizetype size = qsizetype(u64(h + 0x20));
        if (!(u64(h + 0x08) & alloc) || u32(h + 0x04) == noBits || offset + size > elf.size())
            continue;
        out << Section{QByteArray(elf.constData() + names + u32(h)), elf.mid(offset, size)};
    }
    return out;
}

// Occurrences of `path` in the bytes that are not the name of a compiled source file. The
// compiler writes those names itself (assertion texts in debug builds, the sanitizers' names
// of the translation units) and nothing is ever loaded from them; any other string naming a
// place in the tree (a folder, a module) is what a program could be made to load from.
QStringList placesNamed(const QByteArray &bytes, const QByteArray &path)
{
    QStringList out;
    for (qsizetype at = bytes.indexOf(path); at >= 0; at = bytes.indexOf(path, at + 1)) {
        qsizetype begin = at;
        while (begin > 0 && bytes[begin - 1] != '\0')
            --begin;
        const qsizetype end = bytes.indexOf('\0', at);
        const QByteArray text = bytes.mid(begin, end < 0 ? -1 : end - begin);
        if (text.startsWith(path + '/') && (text.endsWith(".cpp") || text.endsWith(".h")))
            continue;
        out << QString::fromUtf8(text.left(200));
    }
    return out;
}

} // namespace

class TestExecutable : public QObject
{
    Q_OBJECT
private slots:
    void noPathOfTheBuildTree_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("executable") << QStringLiteral(TARVIK_EXECUTABLE);
        QTest::newRow("network module") << QStringLiteral(TARVIK_NETWORK_MODULE);
        QTest::newRow("printing module") << QStringLiteral(TARVIK_PRINTING_MODULE);
#ifdef TARVIK_BROWSER_MODULE
        QTest::newRow("browser module") << QStringLiteral(TARVIK_BROWSER_MODULE);
#endif
    }

    void noPathOfTheBuildTree()
    {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        const QList<Section> sections = loadedSections(f.readAll());
        QVERIFY(sections.size() > 5);
        const QByteArray buildTree = QByteArrayLiteral(TARVIK_BUILD_TREE);
        // as 8-bit text, and as the UTF-16 of a string literal of the toolkit
        const QString wide = QString::fromUtf8(buildTree);
        const QByteArray utf16(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
        for (const Section &s : sections) {
            const QStringList places = placesNamed(s.bytes, buildTree);
            QVERIFY2(places.isEmpty(), qPrintable(QString::fromLatin1(s.name) + u": "_s + places.join(u", "_s)));
            QVERIFY2(!s.bytes.contains(utf16), qPrintable(QString::fromLatin1(s.name) + u" holds it in UTF-16"_s));
        }
    }
};

QTEST_APPLESS_MAIN(TestExecutable)
#include "tst_executable.moc"
