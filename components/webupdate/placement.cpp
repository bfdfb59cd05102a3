/*
 * Swaps staged files into the application folder by renames that can be undone. placeUpdateFiles
 * checks every target first, then writes a journal, creates missing folders, exchanges the files
 * one by one and rewrites the journal as done; a failure after the first journal write goes
 * through rollBack. recoverInterruptedUpdate reads the same journal later and uses the same
 * rollBack, so the two sides share nothing but what is on disk: the journal and the numbered .part
 * and .old names. The journal must be written before the first rename, and its done mark before
 * any old copy is deleted.
 */
#include "components/webupdate/placement.h"

#include "components/webupdate/manifest.h"
#include "platform/filewrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace webupdate
{

namespace
{

// Compared exactly when a journal is read. Changing it makes journals already on disk unreadable,
// and a staging folder holding old copies is then left untouched instead of being rolled back.
constexpr char journalMagic[] = "TARVIK-UPDATE-JOURNAL 1";
// A larger journal counts as unreadable and is refused before its content is loaded into memory.
constexpr qint64 maxJournalBytes = 1024 * 1024;

PlacementStepHook &stepHook()
{
    static PlacementStepHook hook;
    return hook;
}

// The index ties an entry to "<index>.part" and "<index>.old" in the staging folder. hadOld is
// recorded before any rename, because afterwards the target path alone cannot tell an old file
// from a new one.
struct JournalEntry {
    int index = 0;
    bool hadOld = false;
    QString target;
    QByteArray sha256; // hex, of the new file; empty in a journal of an earlier version
};

struct Journal {
    bool done = false;
    QStringList folders; // created for the new files, relative, parents first
    QList<JournalEntry> entries;
};

QString stagingPath(const QString &appFolder)
{
    return QDir(appFolder).absoluteFilePath(QString::fromLatin1(stagingFolderName));
}

// placeUpdateFiles compares this text with the staged path the caller passes, so both sides must
// build the name in the same way.
QString partPath(const QString &staging, int index)
{
    return QDir(staging).filePath(u"%1.part"_s.arg(index));
}

QString oldPath(const QString &staging, int index)
{
    return QDir(staging).filePath(u"%1.old"_s.arg(index));
}

// exists() follows links and is false for a dangling one, so the link test is needed to see that
// the name is taken.
bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The SHA-256 of a regular file's content, hex; empty when it is no regular file or unreadable.
QByteArray sha256Of(const QString &path)
{
    // An empty file still has a digest of 64 hex digits, so an empty result can only mean failure.
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return {};
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// Fields are separated by tabs, for example "0<tab>1<tab>(64 hex digits)<tab>bin/tool" for file 0
// with an old copy. Targets have passed isSafeTargetName, which admits no control character, so
// neither a tab nor a line end can occur inside a name.
bool writeJournal(const QString &staging, const Journal &journal)
{
    QByteArray text = QByteArray(journalMagic) + '\n' + (journal.done ? "done\n" : "placing\n");
    for (const QString &folder : journal.folders)
        text += "dir\t" + folder.toUtf8() + '\n';
    for (const JournalEntry &e : journal.entries)
        text += QByteArray::number(e.index) + '\t' + (e.hadOld ? '1' : '0') + '\t' + e.sha256 + '\t' +
                e.target.toUtf8() + '\n';
    QSaveFile file(QDir(staging).filePath(u"journal"_s));
    QString reason;
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && platform::commitSaveFile(file, &reason);
}

// nullopt when there is no journal or it cannot be trusted; *exists tells which.
std::optional<Journal> readJournal(const QString &staging, bool *exists)
{
    QFile file(QDir(staging).filePath(u"journal"_s));
    *exists = file.exists();
    if (!*exists || file.size() > maxJournalBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Even a journal without entries splits into three pieces, the last one empty after the final
    // line end. Fewer pieces mean that the state line was cut off.
    if (lines.size() < 3 || lines[0] != journalMagic || (lines[1] != "placing" && lines[1] != "done"))
        return std::nullopt;
    Journal journal;
    journal.done = lines[1] == "done";
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() == 2 && fields[0] == "dir") {
            const QString folder = QString::fromUtf8(fields[1]);
            // These names decide what rollBack deletes and renames, so they must pass the same
            // test as names from a manifest.
            if (!isSafeTargetName(folder))
                return std::nullopt;
            journal.folders << folder;
            continue;
        }
        // index, old copy 1/0, [SHA-256 of the new file,] target
        bool ok = false;
        JournalEntry e;
        e.index = fields.value(0).toInt(&ok);
        // The target is the last field in both the three-field and the four-field form. With three
        // fields sha256 stays empty, and rollBack then leaves a file that had no old copy where it
        // is.
        e.target = QString::fromUtf8(fields.value(fields.size() - 1));
        if (fields.size() == 4)
            e.sha256 = fields[2];
        // One bad entry refuses the whole journal, since a partial rollback would mix old and new
        // files. Converting the digest from hex and back also rejects upper-case digits, which
        // would never equal the lower-case text from sha256Of.
        if ((fields.size() != 3 && fields.size() != 4) || !ok || e.index < 0 ||
            (fields[1] != "0" && fields[1] != "1") || !isSafeTargetName(e.target) ||
            (fields.size() == 4 && (e.sha256.size() != 64 || QByteArray::fromHex(e.sha256).toHex() != e.sha256)))
            return std::nullopt;
        e.hadOld = fields[1] == "1";
        journal.entries << e;
    }
    return journal;
}

// Puts every old file back and removes every new one, last file first, then the folders made
// for them. Each step is a rename or a removal that a repeated run takes up where a kill left it.
void rollBack(const QString &appFolder, const QString &staging, const Journal &journal)
{
    const QList<JournalEntry> &entries = journal.entries;
    // Backwards matters when two entries name the same existing target: 1.old then holds the first
    // new file, and 0.old, the real old file, has to be put back last.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const QString dest = placementPath(appFolder, it->target);
        if (dest.isEmpty())
            continue;
        const QString old = oldPath(staging, it->index);
        // An existing .old shows that the old file was moved aside, whether or not the new one
        // arrived. If hadOld is set but no .old exists, the file was never moved or is already
        // back, and the target is left alone.
        if (present(old)) {
            // QFile::rename does not overwrite, so the target has to go first. A kill between the
            // two calls leaves the .old file, and the next run finishes the rename.
            if (present(dest))
                QFile::remove(dest);
            QFile::rename(old, dest);
        } else if (!it->hadOld && !present(partPath(staging, it->index)) && !it->sha256.isEmpty() &&
                   sha256Of(dest) == it->sha256) {
            QFile::remove(dest); // the new file had been renamed in: only that file, by its content
        }
    }
    const QDir app(appFolder);
    // Children go before parents: "a/b" must be gone before "a" can be empty. A folder that has
    // gained other files stays.
    for (auto it = journal.folders.crbegin(); it != journal.folders.crend(); ++it) {
        if (!QFileInfo(app.filePath(*it)).isSymLink())
            app.rmdir(*it); // only when empty
    }
}

// System and Hidden widen the listing to dangling links and hidden files, as an old target may
// have been either.
bool holdsOldCopies(const QString &folder)
{
    return !QDir(folder).entryList({u"*.old"_s}, QDir::Files | QDir::System | QDir::Hidden).isEmpty();
}

// Without a hook the answer is always to go on, so only the counter changes.
bool step(int *counter)
{
    ++*counter;
    return !stepHook() || stepHook()(*counter);
}

} // namespace

void setPlacementStepHook(PlacementStepHook hook)
{
    stepHook() = std::move(hook);
}

// Checks each folder above the target but not the target itself: for "a/b/c.dll" these are "a" and
// "a/b". Folders that do not exist yet are accepted, because the placement creates them.
QString placementPath(const QString &appFolder, const QString &target)
{
    if (!isSafeTargetName(target))
        return {};
    const QString root = QDir::cleanPath(QDir(appFolder).absolutePath());
    const QStringList parts = target.split(u'/');
    QString path = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += u'/' + parts[i];
        const QFileInfo folder(path);
        if (folder.isSymLink() || (folder.exists() && !folder.isDir()))
            return {};
    }
    return root + u'/' + target;
}

QString prepareStagingFolder(const QString &appFolder, QString *why)
{
    recoverInterruptedUpdate(appFolder);
    const QString staging = stagingPath(appFolder);
    // mkpath also succeeds on an existing folder, so presence is tested first. A folder still
    // there after the recovery may hold old copies and must not be reused.
    if (present(staging) || !QDir().mkpath(staging)) {
        *why = u"cannot create the staging folder %1"_s.arg(staging);
        return {};
    }
    return staging;
}

void discardStagingFolder(const QString &appFolder)
{
    const QString staging = stagingPath(appFolder);
    const QFileInfo info(staging);
    if (info.isSymLink())
        QFile::remove(staging);
    else if (info.isDir() && !holdsOldCopies(staging)) // an old copy that could not be put back waits for the recovery
        QDir(staging).removeRecursively(); // removes links, never what they point to
}

PlacementOutcome placeUpdateFiles(const QString &appFolder, const QList<PlacementFile> &files, QStringList *placed,
                                  QString *why)
{
    const QString staging = stagingPath(appFolder);
    const QString root = QDir::cleanPath(QDir(appFolder).absolutePath());
    Journal journal;
    QStringList dests;
    // This loop only reads. A refusal here, or at the journal write below, needs no rollback
    // because no target has been touched.
    for (int i = 0; i < files.size(); ++i) {
        const PlacementFile &f = files.at(i);
        const QString dest = placementPath(appFolder, f.target);
        const QFileInfo info(dest);
        // The staged name must carry the file's own index, since rollBack finds the .part file by
        // index alone.
        if (dest.isEmpty() || (info.isDir() && !info.isSymLink()) || f.staged != partPath(staging, i)) {
            *why = u"%1 cannot be written"_s.arg(f.target);
            return PlacementOutcome::Refused;
        }
        // the folders that do not exist yet, parents first
        const QStringList parts = f.target.split(u'/');
        QString folder;
        // For "a/b/x" and "a/c/y" with none of the folders present this records "a", "a/b", "a/c".
        // Only folders missing now are listed, so a rollback does not take away one that was there
        // before.
        for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
            folder += (folder.isEmpty() ? QString() : u"/"_s) + parts[k];
            if (!present(root + u'/' + folder) && !journal.folders.contains(folder))
                journal.folders << folder;
        }
        const QByteArray sha256 = sha256Of(f.staged);
        if (sha256.isEmpty()) {
            *why = u"%1 cannot be read"_s.arg(f.staged);
            return PlacementOutcome::Refused;
        }
        journal.entries << JournalEntry{i, present(dest), f.target, sha256};
        dests << dest;
    }

    // With one file that replaces an old one and no new folder the steps are: 1 journal, 2 old
    // file aside, 3 new file in, 4 journal done, 5 staging folder removed.
    int counter = 0;
    if (!writeJournal(staging, journal)) {
        *why = u"cannot write the journal in %1"_s.arg(staging);
        return PlacementOutcome::Refused;
    }
    if (!step(&counter))
        return PlacementOutcome::Stopped;
    if (!journal.folders.isEmpty()) {
        for (const QString &folder : std::as_const(journal.folders)) {
            // mkdir creates a single level, which is why the list has to hold parents first.
            if (!QDir(root).mkdir(folder)) {
                *why = u"cannot create the folder %1"_s.arg(folder);
                rollBack(appFolder, staging, journal);
                return PlacementOutcome::Refused;
            }
        }
        if (!step(&counter))
            return PlacementOutcome::Stopped;
    }
    for (int i = 0; i < files.size(); ++i) {
        const JournalEntry &e = journal.entries.at(i);
        if (e.hadOld) {
            // Read before the rename, while the old file is still under this name, and given to
            // the staged file before it moves, so that the new file has them from the moment it
            // appears.
            const auto permissions = QFile::permissions(dests[i]);
            if (!QFile::rename(dests[i], oldPath(staging, i))) {
                *why = u"cannot move the old %1 aside"_s.arg(e.target);
                rollBack(appFolder, staging, journal);
                return PlacementOutcome::Refused;
            }
            if (!step(&counter))
                return PlacementOutcome::Stopped;
            if (permissions)
                QFile::setPermissions(files[i].staged, permissions);
        }
        if (!QFile::rename(files[i].staged, dests[i])) {
            *why = u"cannot rename into %1"_s.arg(e.target);
            rollBack(appFolder, staging, journal);
            return PlacementOutcome::Refused;
        }
        if (!step(&counter))
            return PlacementOutcome::Stopped;
    }
    // This is the turning point: until the done mark is written the old copies still allow a full
    // rollback, and afterwards a recovery only cleans up.
    journal.done = true;
    if (!writeJournal(staging, journal)) {
        *why = u"cannot write the journal in %1"_s.arg(staging);
        rollBack(appFolder, staging, journal);
        return PlacementOutcome::Refused;
    }
    if (!step(&counter))
        return PlacementOutcome::Stopped;
    QDir(staging).removeRecursively(); // the old copies too: every new file is in place
    if (!step(&counter))
        return PlacementOutcome::Stopped;
    *placed = dests;
    return PlacementOutcome::Placed;
}

QString recoverInterruptedUpdate(const QString &appFolder)
{
    QStringList done;
    const QString staging = stagingPath(appFolder);
    const QFileInfo info(staging);
    // A link under the staging name is removed itself; reading a journal through it would act on a
    // folder elsewhere.
    if (info.isSymLink()) {
        QFile::remove(staging);
        done << u"removed the link %1"_s.arg(staging);
    } else if (info.isDir()) {
        bool exists = false;
        const std::optional<Journal> journal = readJournal(staging, &exists);
        if (journal && !journal->done) {
            rollBack(appFolder, staging, *journal);
            done << u"rolled back an interrupted update of %1 file(s)"_s.arg(journal->entries.size());
        } else if (journal) {
            done << u"finished an interrupted update of %1 file(s)"_s.arg(journal->entries.size());
        }
        // A journal that exists but cannot be read leaves no record of where the .old files
        // belong, so they are kept. A missing journal does not block the removal, as it is written
        // before any file is moved.
        if (exists && !journal && holdsOldCopies(staging)) {
            done << u"left %1 as it is: its journal is unreadable and it holds old files"_s.arg(staging);
        } else {
            QDir(staging).removeRecursively();
            done << u"removed the staging folder %1"_s.arg(staging);
        }
    }
    // Staging folders of earlier versions, named .wupdate-XXXXXX: what they hold was never
    // verified, or is an old copy whose place nobody recorded (kept for the user).
    // (Found by their names' start: a name pattern would be made into an expression and
    // matched against the folder's every name at every start.)
    const QDir app(appFolder);
    const QString prefix = QString::fromLatin1(stagingFolderName) + u'-';
    QStringList earlier;
    // Names are collected first and folders removed afterwards, so the iterator does not walk a
    // folder that is being changed. The prefix ends in "-", which keeps the current staging folder
    // out.
    for (QDirIterator it(appFolder, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot); it.hasNext();) {
        const QString name = it.nextFileInfo().fileName();
        if (name.startsWith(prefix))
            earlier << name;
    }
    earlier.sort(Qt::CaseInsensitive);
    for (const QString &name : std::as_const(earlier)) {
        const QString folder = app.filePath(name);
        if (holdsOldCopies(folder))
            continue;
        QDir(folder).removeRecursively();
        done << u"removed the staging folder %1"_s.arg(folder);
    }
    return done.join(u"; "_s);
}

} // namespace webupdate
