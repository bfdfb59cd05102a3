#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A fresh temporary application folder per test: the databases and tree files made from
// install/ (the build's pristine copies). It is removed with the object.
class AppFolder
{
public:
    // withInstall: copy every pristine file in; otherwise the folder starts empty.
    explicit AppFolder(bool withInstall = true);
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Copies one pristine file (a database or tree file) into the folder.
    void install(const QString &name) const;
    // Runs SQL against a database file of the folder (outside the application's connection).
    void exec(const QString &dbName, const QString &sql) const;
    // Reads the first column of the rows a query returns, as strings (NULL as "<null>").
    QStringList query(const QString &dbName, const QString &sql) const;

    static QString pristineDir();
    static QString sourceDir();

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
