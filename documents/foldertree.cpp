#include "documents/foldertree.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTreeWidget>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace documents
{

QList<QTreeWidgetItem *> folderNodes(const QString &folder)
{
    QList<QTreeWidgetItem *> topLevel;
    // Folders still to enumerate with the node their sub-folders go under (none for the root).
    // Each folder's children keep the enumeration order whatever order the folders are
    // visited in; a work list instead of recursion keeps a deep hierarchy off the call stack.
    std::vector<std::pair<QString, QTreeWidgetItem *>> pending{{folder, nullptr}};
    while (!pending.empty()) {
        auto [path, parent] = std::move(pending.back());
        pending.pop_back();
        // Without QDir::Hidden and QDir::System, hidden and system entries are not returned.
        QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QFileInfo entry = it.nextFileInfo();
            const QString name = entry.fileName();
            if (name.startsWith(u'.'))
                continue;
            auto *node = new QTreeWidgetItem;
            node->setText(0, name);
            if (parent)
                parent->addChild(node);
            else
                topLevel.append(node);
            if (!entry.isSymLink() && !entry.isJunction())
                pending.emplace_back(entry.filePath(), node);
        }
    }
    return topLevel;
}

void rebuildFolderTree(QTreeWidget *tree, const QString &root)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    const auto restore = qScopeGuard([&] {
        tree->setUpdatesEnabled(updates);
        QApplication::restoreOverrideCursor();
    });
    tree->clear();
    tree->addTopLevelItems(folderNodes(root));
}

QString folderNodePath(const QTreeWidgetItem *node)
{
    QString path = node->text(0);
    for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        path = up->text(0) + u'/' + path;
    return path;
}

QString clickedFolder(const QTreeWidget *tree, const QString &root)
{
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    if (selected.isEmpty() || !selected.first()->parent())
        return {};
    const QString folder = root + u'/' + folderNodePath(selected.first());
    return QFileInfo(folder).isDir() ? folder : QString();
}

} // namespace documents
