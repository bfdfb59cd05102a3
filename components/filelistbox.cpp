/*
 * Lists the files of one folder and makes that folder the process's current directory. showPath()
 * works out the folder, switches to it, records it in m_directory and calls fill(); paintEvent()
 * draws a hint when the list ends up empty. The mouse and key handlers adjust what QListWidget
 * does by itself and report opening gestures as signals, leaving it to the receiver to ask
 * selectedFileName().
 */
#include "components/filelistbox.h"

#include "data/error.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace components
{

namespace
{

constexpr int kItemHeight = 18;

// Overrides the height alone. A constant height also suits setUniformItemSizes(), under which the
// view may measure one entry and reuse the result.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kItemHeight);
        return size;
    }
};

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'/') || path.endsWith(QDir::separator());
}

} // namespace

FileListBox::FileListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFont(QFont(u"Tahoma"_s, 11));
    setIconSize(QSize(16, 16));
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
}

void FileListBox::showPath(const QString &path)
{
    const QString given = QDir::fromNativeSeparators(path);
    const QFileInfo info(given);
    // A closing separator decides without a look at the disk: "/a/b/" means /a/b even if that does
    // not exist, and then fails below. "/a/b.txt", when not a folder, gives /a. cleanPath() drops
    // the closing separator, which the comparison with m_directory relies on.
    const QString folder = QDir::cleanPath(
        (endsWithSeparator(given) || info.isDir()) ? info.absoluteFilePath() : info.absolutePath());
    if (!m_directory.isEmpty() && folder.compare(m_directory, Qt::CaseInsensitive) == 0)
        return;

    const QString previous = QDir::currentPath();
    if (!QDir::setCurrent(folder)) {
        QDir::setCurrent(previous);
        throw data::Error(
            u"Błąd wejścia/wyjścia: nie można otworzyć folderu %1"_s.arg(QDir::toNativeSeparators(folder)));
    }
    // Set after the switch has succeeded, so a failed call leaves m_directory matching the list on
    // screen.
    m_directory = folder;
    fill();
}

void FileListBox::fill()
{
    clear();
    // No QDir::Hidden and no QDir::System: hidden files and special files stay out.
    const QFileInfoList files =
        QDir(m_directory).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    QFileIconProvider icons;
    for (const QFileInfo &file : files)
        addItem(new QListWidgetItem(icons.icon(file), file.fileName()));
}

void FileListBox::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    // m_directory is empty before the first showPath(), when an empty list says nothing about a
    // folder.
    if (count() > 0 || m_directory.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(16, 16, -16, -16), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     u"Ten folder nie zawiera plików."_s);
}

QString FileListBox::selectedFileName() const
{
    // Asks the selection, not the current item, which can exist without being selected.
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileListBox::mousePressEvent(QMouseEvent *event)
{
    // The press stops here because the base class would clear the selection; other buttons still
    // reach it.
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class goes first, so its own handling is done before a receiver of dblClicked()
    // reacts.
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit dblClicked();
}

void FileListBox::keyPressEvent(QKeyEvent *event)
{
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out; with Ctrl,
    // Shift or Alt the key goes to the base class.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier) &&
        isSignalConnected(QMetaMethod::fromSignal(&FileListBox::enterPressed))) {
        event->accept();
        emit enterPressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace components
