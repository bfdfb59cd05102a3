#include "documents/treefile.h"

#include "data/error.h"

#include <QFile>
#include <QStringDecoder>
#include <QTreeWidget>

#include <vector>

using namespace Qt::StringLiterals;

namespace documents
{

namespace
{

// Windows-1250, bytes 0x80 to 0xFF. The five unassigned bytes map to the C1 control
// characters of the same value, as the system's own conversion does.
constexpr char16_t kWindows1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, //
};

QString decodeWindows1250(QByteArrayView bytes)
{
    // Our own table rather than the toolkit's converters: whether those know the code page
    // depends on how the toolkit was built, and the file must read the same everywhere.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = b < 0x80 ? QChar(char16_t(b)) : QChar(kWindows1250High[b - 0x80]);
    }
    return text;
}

// Calls addLine(depth, text) for each line of text in file order, the first line at depth 0.
// Stops before a line more than one level deeper than the line before, or longer than
// maxTreeLineChars, or beyond the first maxTreeNodes lines, and returns the message (a long line's names fileName); returns an empty
// text when every line was taken. With `cut`, the text is the start of a longer file and its
// last line, when no line end closes it, is not taken.
template <typename AddLine>
QString scanTreeLines(QStringView text, const QString &fileName, bool cut, AddLine &&addLine)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    int previousDepth = -1; // before the first line, which is at depth 0 whatever its indentation
    int lineNumber = 0;
    while (p < end) {
        if (lineNumber == maxTreeNodes)
            return u"Plik \"%1\" ma więcej niż %2 wierszy; wczytano tylko jego początek"_s.arg(fileName).arg(
                maxTreeNodes);
        ++lineNumber;
        const char16_t *const lineStart = p;
        const char16_t *const lineLimit = end - p > maxTreeLineChars ? p + maxTreeLineChars + 1 : end;
        while (p < lineLimit && (*p == u'\t' || *p == u' '))
            ++p;
        const char16_t *const textStart = p;
        while (p < lineLimit && *p != u'\n' && *p != u'\r')
            ++p;
        if (p - lineStart > maxTreeLineChars)
            return u"Plik \"%1\": wiersz %2 jest dłuższy niż %3 znaków; dalsza część pliku nie została wczytana"_s
                .arg(fileName)
                .arg(lineNumber)
                .arg(maxTreeLineChars);
        if (cut && p == end)
            break; // the line goes on beyond what was read
        const QStringView nodeText(textStart, p);
        const int depth = previousDepth < 0 ? 0 : int(textStart - lineStart);
        if (depth > previousDepth + 1)
            return u"Invalid level (%1) for item \"%2\""_s.arg(depth).arg(nodeText);
        addLine(depth, nodeText);
        previousDepth = depth;
        // CR LF, LF or CR ends the line; nothing after the last line end makes no line.
        if (p < end)
            p += (*p == u'\r' && p + 1 < end && p[1] == u'\n') ? 2 : 1;
    }
    if (cut)
        return u"Plik \"%1\" jest większy niż 16 MiB; wczytano tylko jego początek"_s.arg(fileName);
    return {};
}

// The file's bytes, at most maxTreeFileBytes of them; `cut` tells whether there were more.
// A cut file ends at its last line end, so that no character is split.
QByteArray readBounded(const QString &path, bool *cut)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw data::Error(u"Cannot open file \"%1\". %2"_s.arg(path, f.errorString()));
    QByteArray bytes = f.read(maxTreeFileBytes + 1);
    *cut = bytes.size() > maxTreeFileBytes;
    if (*cut) {
        bytes.truncate(maxTreeFileBytes);
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
            bytes.truncate(bytes.size() & ~qsizetype(1)); // whole UTF-16 units; the last line is dropped
        else
            bytes.truncate(qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
    }
    return bytes;
}

} // namespace

QString decodeTreeFileText(const QByteArray &bytes)
{
    // The decoders drop the byte-order mark at the start, and only that one.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8).decode(bytes);
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes);
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1250(bytes);
}

TreeFile parseTreeFile(const QByteArray &bytes, const QString &fileName, bool cut)
{
    TreeFile file;
    // siblings[d]: the list the last node at depth d went into. Only the deepest list kept is
    // appended to, and the lists below it are dropped first, so the pointers stay valid.
    std::vector<QList<TreeNode> *> siblings;
    file.error = scanTreeLines(decodeTreeFileText(bytes), fileName, cut, [&](int depth, QStringView text) {
        siblings.resize(size_t(depth));
        QList<TreeNode> *list = siblings.empty() ? &file.nodes : &siblings.back()->last().children;
        list->append(TreeNode{text.toString(), {}});
        siblings.push_back(list);
    });
    return file;
}

TreeFile readTreeFile(const QString &path)
{
    bool cut = false;
    const QByteArray bytes = readBounded(path, &cut);
    return parseTreeFile(bytes, path, cut);
}

bool loadTreeFile(QTreeWidget *tree, const QString &path)
{
    if (!QFile::exists(path))
        return false;
    bool cut = false;
    const QString text = decodeTreeFileText(readBounded(path, &cut));

    // Built detached and handed to the tree at once: one insertion for the model, one drawing.
    QList<QTreeWidgetItem *> topLevel;
    std::vector<QTreeWidgetItem *> last; // the last node at each depth
    const QString error = scanTreeLines(text, path, cut, [&](int depth, QStringView nodeText) {
        last.resize(size_t(depth));
        auto *item = last.empty() ? new QTreeWidgetItem : new QTreeWidgetItem(last.back());
        item->setText(0, nodeText.toString());
        if (last.empty())
            topLevel.append(item);
        last.push_back(item);
    });
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    tree->clear();
    tree->addTopLevelItems(topLevel);
    tree->setUpdatesEnabled(updates);
    if (!error.isEmpty())
        throw data::Error(error);
    return true;
}

} // namespace documents
