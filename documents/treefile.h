#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QTreeWidget;

namespace documents
{

// The category tree file: one node per line, its depth the number of leading tab and space
// characters (one level each), the rest of the line (trailing blanks included) its text.
// Lines end with CR LF, LF or CR; a line end before the end of the file makes no extra line.
// An empty line is a top-level node with an empty text. The first line is a top-level node
// whatever its indentation and counts as depth 0 for the line after it; a line at the same
// depth as the line before is its next sibling, one level deeper its child, shallower the next
// sibling of the nearest earlier node at its own depth. A line more than one level deeper than
// the line before stops the reading.
//
// Encoding: a UTF-8 or UTF-16 (LE or BE) byte-order mark decides; without one the bytes are
// UTF-8 when they are valid UTF-8, otherwise Windows-1250 (the Polish ANSI code page).

struct TreeNode {
    QString text;
    QList<TreeNode> children;
};

struct TreeFile {
    QList<TreeNode> nodes; // the top-level nodes read, in file order
    // Empty when the whole file was read; otherwise why the reading stopped, e.g.
    // "Invalid level (2) for item \"Umowy\"". The nodes before the offending line are kept.
    QString error;
};

// The text of a tree file, decoded as described above (byte-order mark removed).
QString decodeTreeFileText(const QByteArray &bytes);

// Limits that keep a hostile or broken file from costing gigabytes and seconds at start: the
// reading stops at a line longer than maxTreeLineChars characters (indentation included) and
// after the first maxTreeNodes lines (a node of the tree view costs some hundred bytes, however
// short its line), and only the first maxTreeFileBytes bytes of a larger file are read. Either
// way the nodes before stay and the message names the file.
inline constexpr qsizetype maxTreeFileBytes = 16 * 1024 * 1024;
inline constexpr int maxTreeLineChars = 4096;
inline constexpr int maxTreeNodes = 100000;

// Parses the bytes of the file named fileName (used in messages). cut: the bytes are only the
// start of a larger file (the reading then ends with the too-large message).
TreeFile parseTreeFile(const QByteArray &bytes, const QString &fileName = QStringLiteral("tree.txt"),
                       bool cut = false);

// Reads and parses the file at path, within the limits above. Raises data::Error when the
// file cannot be read.
TreeFile readTreeFile(const QString &path);

// Loads the file at path into tree. A missing file loads nothing and leaves the tree as it is
// (returns false). Otherwise every node of the tree is removed and the nodes of the file are
// added within one batch update, so the tree is drawn once. When the reading stopped at an
// invalid level, the nodes before that line stay in the tree and data::Error is raised with
// the "Invalid level (...)" message; likewise after a line or a file over the limits above.
// Raises data::Error when the file exists but cannot be read.
// GUI thread only.
bool loadTreeFile(QTreeWidget *tree, const QString &path);

} // namespace documents
