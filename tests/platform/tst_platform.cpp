#include "platform/application.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void settingFromEnvironmentOverridesDefault()
    {
        qunsetenv("TARVIK_DOCUMENT_SERVER_ADDRESS");
        const QString builtIn = platform::setting(u"DOCUMENT_SERVER_ADDRESS");
        QVERIFY(builtIn.endsWith(u'/'));
        qputenv("TARVIK_DOCUMENT_SERVER_ADDRESS", "http://example.invalid/");
        QCOMPARE(platform::setting(u"DOCUMENT_SERVER_ADDRESS"), QStringLiteral("http://example.invalid/"));
        qunsetenv("TARVIK_DOCUMENT_SERVER_ADDRESS");
        QCOMPARE(platform::setting(u"DOCUMENT_SERVER_ADDRESS"), builtIn);
    }

    void exceptionInHandlerIsShownAndRunGoesOn()
    {
        platform::MessageRecorder recorder;
        bool later = false;
        QObject target;
        QTimer::singleShot(0, &target, [] { throw std::runtime_error("Field 'X' not found"); });
        QTimer::singleShot(5, &target, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(recorder.messages, QStringList{QStringLiteral("Field 'X' not found")});
    }

    void questionWithoutQueuedAnswerIsRecordedAndCancelled()
    {
        platform::MessageRecorder recorder;
        recorder.answers << true;
        QVERIFY(platform::askOkCancel(QStringLiteral("Delete record?")));
        QVERIFY(!platform::askOkCancel(QStringLiteral("Delete record?")));
        QCOMPARE(recorder.unanswered.size(), 1);
    }

    void bareNameResolvesAgainstCurrentDirectory()
    {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QString seen;
        platform::setShellOpenHandler([&](const QString &t) {
            seen = t;
            return true;
        });
        QVERIFY(platform::shellOpen(QStringLiteral("Radividovizu.exe")));
        QCOMPARE(seen, QDir(dir.path()).absoluteFilePath(QStringLiteral("Radividovizu.exe")));
        QVERIFY(platform::shellOpen(QStringLiteral("https://example.invalid/a b")));
        QCOMPARE(seen, QStringLiteral("https://example.invalid/a b"));
        platform::setShellOpenHandler({});
        QDir::setCurrent(old);
    }
};

TARVIK_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
