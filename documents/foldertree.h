#pragma once

#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace documents
{

// The nodes of the sub-folders of folder, recursively: one node per sub-folder, its text the
// bare name, its children the sub-folders of that folder, in the order the file system
// enumerates them (no sorting). Hidden folders and names beginning with "." are left out with
// everything below them. A folder that cannot be enumerated contributes nothing and raises
// nothing; there is no depth limit. A symbolic link (or junction) to a folder gets its node but
// is not walked: whether it leads back into the tree or out of it, a link loop cannot hang the
// walk. The nodes are not in any tree yet; the caller owns them.
QList<QTreeWidgetItem *> folderNodes(const QString &folder);

// Rebuilds tree from root: the hourglass cursor is shown and the tree's redrawing is locked
// for the whole walk, every node is removed, and the sub-folders of root become the top-level
// nodes (root itself has no node). Cursor and redrawing are restored however the walk ends.
// GUI thread only.
void rebuildFolderTree(QTreeWidget *tree, const QString &root);

// The path of node below the root folder: the texts from its top-level node down to it,
// joined with "/", with no separator at either end.
QString folderNodePath(const QTreeWidgetItem *node);

// What a click on the folder tree shows: the folder of the selected node below root
// (root + "/" + its path). Empty when nothing is to be shown: no node is selected, the
// selected node is a top-level node, or the folder does not exist (any more).
QString clickedFolder(const QTreeWidget *tree, const QString &root);

} // namespace documents
