// Downloads through the network module the program loads from beside its executable: this
// test links no connection code of its own, as the program links none.
#include "components/httpdownload.h"
#include "tools/docserver/docserver.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestNetworkModule : public QObject
{
    Q_OBJECT

private slots:
    void fetchesAFileThroughTheModule()
    {
        QTemporaryDir root;
        QFile file(root.filePath(u"umowa.rtf"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 23 bytes repeated 1000 times make 23,000, enough that the body may arrive in several
        // pieces.
        const QByteArray content = QByteArray("{\\rtf1 Umowa przewozu}\n").repeated(1000);
        file.write(content);
        // Closing flushes the content to disk before the server is asked for it.
        file.close();
        tools::DocServer server(root.path());
        QVERIFY(server.listen());

        components::HttpDownload download;
        QByteArray received;
        // Connected before get(), so that no piece is missed; each piece is appended in the order
        // it arrives.
        connect(&download, &components::HttpDownload::readyRead, this, [&] { received += download.readAll(); });
        QSignalSpy finished(&download, &components::HttpDownload::finished);
        download.get(QUrl(server.baseUrl() + u"umowa.rtf"_s));
        QVERIFY(finished.wait(20000));
        // Takes whatever is still unread when the download finishes.
        received += download.readAll();
        QCOMPARE(download.error(), QNetworkReply::NoError);
        QCOMPARE(download.statusCode(), 200);
        QCOMPARE(received, content);
    }

    void aRefusedConnectionIsReportedAsSuch()
    {
        // a port just given up: nothing listens there
        QTcpServer probe;
        // With no port given, the system picks a free one, so the test depends on no fixed number.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();

        components::HttpDownload download;
        QSignalSpy finished(&download, &components::HttpDownload::finished);
        download.get(QUrl(u"http://127.0.0.1:%1/x.doc"_s.arg(port)));
        // A failed connection must also end in finished, or a caller waiting for it would hang.
        QVERIFY(finished.wait(20000));
        QCOMPARE(download.error(), QNetworkReply::ConnectionRefusedError);
        QVERIFY(!download.errorString().isEmpty());
    }
};

// No window is needed; the application object supplies the event loop that the signals and waits
// rely on.
QTEST_GUILESS_MAIN(TestNetworkModule)
#include "tst_networkmodule.moc"
