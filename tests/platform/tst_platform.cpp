#include "platform/application.h"
#include "platform/connectivity.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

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

    void onlineMeansADefaultRouteThatLeadsOut_data()
    {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<bool>("online");
        const QByteArray head = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        const QByteArray lan = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
        const QByteArray zero(32, '0');
        QTest::newRow("IPv4 default route") << head + lan + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                           << QByteArray() << true;
        QTest::newRow("IPv4 default route down") << head + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
                                                << QByteArray() << false;
        QTest::newRow("local network only") << head + lan << QByteArray() << false;
        QTest::newRow("IPv6 default route") << head
                                           << "fe800000000000000000000000000000 40 " + zero + " 00 " + zero
                                                  + " 00000100 00000001 00000000 00000001 eth0\n" + zero + " 00 " + zero
                                                  + " 00 fd000000000000000000000000000001 00000400 00000002 00000000 00000003 eth0\n"
                                           << true;
        QTest::newRow("IPv6 unreachable default on loopback")
            << head << zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200 lo\n" << false;
        QTest::newRow("no tables") << QByteArray() << QByteArray() << false;
    }
    void onlineMeansADefaultRouteThatLeadsOut()
    {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(bool, online);
        QTemporaryDir dir;
        auto write = [&](const QString &name, const QByteArray &text) {
            const QString path = dir.filePath(name);
            if (!text.isEmpty()) {
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
                    qFatal("cannot write %s", qPrintable(path));
            }
            return path;
        };
        QCOMPARE(platform::hasDefaultRoute(write(u"route"_s, ipv4), write(u"ipv6_route"_s, ipv6)), online);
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

    // A short message still makes a box wide enough for the title bar to show its caption
    // (the application's name) beside the window manager's icon and buttons.
    void shortMessageBoxShowsItsCaption()
    {
        QCoreApplication::setApplicationName(QStringLiteral("tarvik"));
        int width = 0;
        QString text;
        testsupport::onNextModal([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            width = box->width();
            text = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        platform::showMessage(QStringLiteral("Wybierz pojazd"));
        QCOMPARE(text, QStringLiteral("Wybierz pojazd"));
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(QStringLiteral("tarvik")) + 5 * 28,
                 qPrintable(QString::number(width)));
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
