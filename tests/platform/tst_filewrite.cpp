#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace
{

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// While it lives, no file of this process may grow beyond `bytes`, as on a full disk: a write
// beyond the limit fails (EFBIG) instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit low = m_saved;
        low.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class TestFileWrite : public QObject
{
    Q_OBJECT
private slots:
    // A write the system refuses, wherever it falls, leaves the earlier file as it was (or no
    // file where there was none), no temporary file beside it, and a reason for the user.
    // A small file's bytes reach the disk only when the file is committed; a large file's at
    // its first write.
    void failedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("lastByteOnly"); // every byte but the last fits
        QTest::addColumn<bool>("oldFile");
        for (const bool oldFile : {true, false}) {
            const char *over = oldFile ? "over an old file" : "new file";
            QTest::addRow("small, no byte fits (at commit), %s", over) << 300 << false << oldFile;
            QTest::addRow("small, the last byte does not fit (at commit), %s", over) << 300 << true << oldFile;
            QTest::addRow("large, no byte fits (at the first write), %s", over) << 3 * 1024 * 1024 << false
                                                                                 << oldFile;
            QTest::addRow("large, the last byte does not fit, %s", over) << 3 * 1024 * 1024 << true << oldFile;
        }
    }
    void failedWriteLeavesTheOldFile()
    {
        QFETCH(int, size);
        QFETCH(bool, lastByteOnly);
        QFETCH(bool, oldFile);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"eksport.csv"_s);
        const QByteArray old = "stara zawartość;1\r\n";
        if (oldFile) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(old), old.size());
        }
        const QByteArray bytes(size, 'x');
        bool saved = true;
        QString reason;
        {
            FileSizeLimit limit(lastByteOnly ? rlim_t(size - 1) : 0);
            QVERIFY(limit.ok());
            saved = platform::saveWholeFile(path, bytes, &reason);
        }
        QVERIFY(!saved);
        QVERIFY(!reason.isEmpty());
        if (oldFile)
            QCOMPARE(readFile(path), old);
        else
            QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 oldFile ? QStringList{u"eksport.csv"_s} : QStringList{});

        // with room again the same call writes the file
        QVERIFY2(platform::saveWholeFile(path, bytes, &reason), qPrintable(reason));
        QCOMPARE(readFile(path), bytes);
    }
};

QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
