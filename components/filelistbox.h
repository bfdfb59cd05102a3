#pragma once

#include <QListWidget>
#include <QString>

namespace components
{

// The file list of one folder: the bare names of its ordinary files (no folders, no hidden
// and no system files), sorted by name without regard to letter case, each with the icon the
// desktop shows for its type. One entry can be selected at a time. Tahoma 11 pt, entries
// 18 pixels high. GUI thread only.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    // Shows the folder that path designates: path itself when it ends with a separator or
    // names an existing folder, otherwise the folder it lies in. When that is the folder
    // already shown (compared without regard to letter case) nothing happens: the list is not
    // read again and the current directory is not touched. Otherwise the folder becomes the
    // process's current directory and the list is emptied and refilled from it. When the
    // folder cannot be made current, the current directory is put back and data::Error is
    // raised ("Błąd wejścia/wyjścia: nie można otworzyć folderu <path>"); the list stays as
    // it was.
    void showPath(const QString &path);

    // The folder shown (absolute, without a closing separator); empty before the first one.
    QString directory() const { return m_directory; }

    // The bare name of the selected file; empty when none is selected.
    QString selectedFileName() const;

signals:
    // A double click with the left button anywhere on the list, on an entry or beside the
    // entries (which leaves the selection as it is).
    void dblClicked();
    // Enter or Return: keyboard users open the selected file with it as with a double click.
    // While nothing is connected the key goes on to the window.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A press beside the entries keeps the selected entry selected.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // An empty list says so in grey inside the box (the hint is not an entry).
    void paintEvent(QPaintEvent *event) override;

private:
    void fill();

    QString m_directory;
};

} // namespace components
