// libFuzzer target of the category tree file reader: any bytes must parse without a crash,
// and a tree that was read whole must read back the same from its own outline.
#include "documents/treefile.h"

#include <QStringEncoder>

#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace
{

void write(const QList<documents::TreeNode> &nodes, int depth, QString &out, qsizetype &count)
{
    for (const documents::TreeNode &n : nodes) {
        out += QString(depth, u'\t') + n.text + u'\n';
        ++count;
        write(n.children, depth + 1, out, count);
    }
}

bool sameTree(const QList<documents::TreeNode> &a, const QList<documents::TreeNode> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || !sameTree(a[i].children, b[i].children))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const documents::TreeFile file = documents::parseTreeFile(bytes);
    if (!file.error.isEmpty() && !file.error.startsWith(u"Invalid level ("_s) &&
        !file.error.startsWith(u"Plik \"tree.txt\": wiersz "_s))
        abort();

    QString outline;
    qsizetype count = 0;
    write(file.nodes, 0, outline, count);
    if (count > bytes.size())
        abort(); // every node needs at least one byte of the file
    if (!file.error.isEmpty() || !QStringView(outline).isValidUtf16())
        return 0;
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    const documents::TreeFile again = documents::parseTreeFile(encoder.encode(outline));
    if (!again.error.isEmpty() || !sameTree(file.nodes, again.nodes))
        abort();
    return 0;
}
