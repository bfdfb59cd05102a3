/*
 * Exercises the platform layer: the lookup of settings, the route check behind the online state,
 * message boxes, and the opening of documents, programs and the text editor. The shell tests put a
 * handler in place of the desktop and check the request it receives, so a request is judged by its
 * kind, target and arguments. DesktopRecorder and DesktopFolders change state of the whole
 * process, the handler and the environment, and undo it in their destructors, so each has to live
 * as long as the calls it covers. The message tests use a MessageRecorder where no box should
 * appear, and a real box where its label is what matters.
 */
#include "platform/application.h"
#include "platform/connectivity.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace
{

// Creates the missing parent folders, then reports success only if the file opened and took every
// byte. `extra` is added to the permissions the new file already has, so the owner keeps read and
// write access beside the execute bit.
bool writeFile(const QString &path, const QByteArray &content, QFile::Permissions extra = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return false;
    // Closing flushes the buffered content, so the file is complete before it is made executable.
    f.close();
    // With the default empty `extra` the test stops at its first half and the permissions are left
    // as they are.
    return !extra || f.setPermissions(f.permissions() | extra);
}

// Records what is asked of the desktop while it lives, instead of asking it.
struct DesktopRecorder {
    // Requests in the order they came; a test checks the size before it reads element 0.
    QList<platform::DesktopRequest> asked;
    DesktopRecorder()
    {
        // The handler captures `this`, so it must not outlive the recorder. Its true stands for a
        // desktop that accepted the request, which the tests then expect as the result of
        // shellOpen and its siblings.
        platform::setDesktopHandler([this](const platform::DesktopRequest &r) {
            asked << r;
            return true;
        });
    }
    ~DesktopRecorder() { platform::setDesktopHandler({}); }
};

// Points the desktop's folders (XDG) at a folder of the test while it lives.
class DesktopFolders
{
public:
    // Takes a copy of the four variables before the first one is overwritten. The folders
    // themselves are not created here; writeFile makes them as a test needs them.
    DesktopFolders()
    {
        for (const char *name : kNames) {
            m_saved << qgetenv(name);
            // qgetenv gives an empty array both for an unset variable and for an empty one, so a
            // separate flag tells the destructor which of the two to bring back.
            m_wasSet << qEnvironmentVariableIsSet(name);
        }
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(u"config"_s).toUtf8());
        // The system-wide search paths are redirected along with the user's own, or an editor
        // installed on the machine could change the expected command.
        qputenv("XDG_CONFIG_DIRS", m_dir.filePath(u"etc"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(u"data"_s).toUtf8());
        qputenv("XDG_DATA_DIRS", m_dir.filePath(u"share"_s).toUtf8());
    }
    ~DesktopFolders()
    {
        // Index i means the same variable in kNames, m_saved and m_wasSet. The members are
        // destroyed after this body, so the environment stops pointing at the temporary folder
        // before that folder is removed.
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (m_wasSet[qsizetype(i)])
                qputenv(kNames[i], m_saved[qsizetype(i)]);
            else
                qunsetenv(kNames[i]);
        }
    }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private:
    static constexpr const char *kNames[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    QTemporaryDir m_dir;
    QList<QByteArray> m_saved;
    QList<bool> m_wasSet;
};

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the slot without that ending, which then runs once per row.
class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void settingFromEnvironmentOverridesDefault()
    {
        // A value inherited from the shell that runs the tests would otherwise be taken for the
        // built-in one.
        qunsetenv("TARVIK_DOCUMENT_SERVER_ADDRESS");
        const QString builtIn = platform::setting(u"DOCUMENT_SERVER_ADDRESS");
        QVERIFY(builtIn.endsWith(u'/'));
        qputenv("TARVIK_DOCUMENT_SERVER_ADDRESS", "http://example.invalid/");
        QCOMPARE(platform::setting(u"DOCUMENT_SERVER_ADDRESS"), QStringLiteral("http://example.invalid/"));
        qunsetenv("TARVIK_DOCUMENT_SERVER_ADDRESS");
        // Getting the built-in address back shows that the overriding value was not kept from the
        // previous call.
        QCOMPARE(platform::setting(u"DOCUMENT_SERVER_ADDRESS"), builtIn);
    }

    // Rows are texts in the layout of Linux's route tables. A default route has an all-zero
    // destination and mask; the lowest bit of the flags says that the route is up, so 0003 counts
    // and 0002 does not.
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
        // The IPv4 table holds just its heading, so the answer must come from the second IPv6
        // line: zero destination, prefix length 00 and flags ending in 3. The fe80 line before it
        // has prefix length 40 and is no default route.
        QTest::newRow("IPv6 default route") << head
                                           << "fe800000000000000000000000000000 40 " + zero + " 00 " + zero
                                                  + " 00000100 00000001 00000000 00000001 eth0\n" + zero + " 00 " + zero
                                                  + " 00 fd000000000000000000000000000001 00000400 00000002 00000000 00000003 eth0\n"
                                           << true;
        // The destination is all zeros here too, but the route lies on lo and the up bit of
        // 00200200 is clear, so it must not count as a way out.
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
            // An empty text leaves the file uncreated while its path is still returned. The "no
            // tables" row thus hands over two paths that do not exist and expects false.
            if (!text.isEmpty()) {
                QFile f(path);
                // QVERIFY returns without a value, which a lambda returning a path cannot do, so a
                // failed write ends the run through qFatal.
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
        // Context of both timers. It is declared after `later` and so destroyed first, which
        // cancels a pending timer before the flag it refers to is gone.
        QObject target;
        QTimer::singleShot(0, &target, [] { throw std::runtime_error("Field 'X' not found"); });
        // Fires after the throwing timer; reaching it proves that the event loop survived the
        // exception.
        QTimer::singleShot(5, &target, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(recorder.messages, QStringList{QStringLiteral("Field 'X' not found")});
    }

    void questionWithoutQueuedAnswerIsRecordedAndCancelled()
    {
        platform::MessageRecorder recorder;
        // One answer for two questions: the first call uses up the true, the second finds the
        // queue empty, gets false and is noted in `unanswered`.
        recorder.answers << true;
        QVERIFY(platform::askOkCancel(QStringLiteral("Delete record?")));
        QVERIFY(!platform::askOkCancel(QStringLiteral("Delete record?")));
        QCOMPARE(recorder.unanswered.size(), 1);
    }

    void messagesShowOutsideTextAsPlainText_data()
    {
        QTest::addColumn<bool>("question");
        QTest::newRow("message") << false;
        QTest::newRow("question") << true;
    }

    // A name from a file, a database or a server may hold markup: the box shows it as written.
    void messagesShowOutsideTextAsPlainText()
    {
        QFETCH(bool, question);
        const QString text = u"Nie można zapisać <font color=red size=7>ZAPŁAĆ TERAZ</font><br>umowa.doc"_s;
        // Starts at a value the test rejects, so a label that is not found fails the comparison
        // below instead of passing unseen.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        // Registered before the box opens, because the calls below return only once the box has
        // been closed. No MessageRecorder is alive here, so a real QMessageBox appears; Qt names
        // its text label qt_msgbox_label.
        testsupport::onNextModal([&](QWidget *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(u"qt_msgbox_label"_s)) {
                format = label->textFormat();
                shown = label->text();
            }
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        if (question)
            QVERIFY(platform::askOkCancel(text));
        else
            platform::showMessage(text);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    void documentIsNeverExecuted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("executable script named as a note") << u"Notatnik.txt"_s;
        QTest::newRow("executable without an extension") << u"faktura"_s;
        QTest::newRow("executable named as a program") << u"program.exe"_s;
    }

    // A file with the execute bit, planted where documents are opened from, goes to the
    // program associated with its type; it is never run.
    void documentIsNeverExecuted()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString marker = dir.filePath(u"ran"_s);
        const QString planted = dir.filePath(name);
        // If the file were run, it would create the marker; the execute bits make that possible
        // whatever the name says.
        QVERIFY(writeFile(planted, "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n", QFile::ExeUser | QFile::ExeOwner));
        DesktopRecorder desktop;
        QVERIFY(platform::shellOpen(planted));
        QCOMPARE(desktop.asked.size(), 1);
        QCOMPARE(desktop.asked[0].kind, platform::DesktopRequest::OpenWithAssociation);
        QCOMPARE(desktop.asked[0].target, QUrl::fromLocalFile(planted).toString());
        // Gives a wrongly started script time to create its marker; checked at once, the marker
        // could be missing just because the script had not got that far.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(marker));
    }

    // The programs the application starts (companion programs, the updater) do run.
    void programIsStarted()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(u"dodatki/NORMAKV/NORMAKV.exe"_s);
        QVERIFY(writeFile(program, "#!/bin/sh\n", QFile::ExeUser | QFile::ExeOwner));
        DesktopRecorder desktop;
        QVERIFY(platform::startProgram(program));
        // A program that does not exist is refused before the desktop is asked, so the recorder
        // still holds a single request afterwards.
        QVERIFY(!platform::startProgram(dir.filePath(u"dodatki/brak.exe"_s)));
        QCOMPARE(desktop.asked.size(), 1);
        QCOMPARE(desktop.asked[0].kind, platform::DesktopRequest::StartProgram);
        QCOMPARE(desktop.asked[0].target, program);
        QVERIFY(desktop.asked[0].arguments.isEmpty());
    }

    void textEditorIsTheDesktopsChoiceWithoutAFile_data()
    {
        QTest::addColumn<QString>("mimeapps"); // relative path of the list, empty: none
        QTest::addColumn<QStringList>("command");
        QTest::newRow("user's choice") << u"config/mimeapps.list"_s
                                       << QStringList{u"/opt/pisarz/bin/pisarz"_s, u"--new-window"_s};
        QTest::newRow("system's choice") << u"share/applications/mimeapps.list"_s
                                         << QStringList{u"/opt/pisarz/bin/pisarz"_s, u"--new-window"_s};
        // Without a list the choice falls on an entry that handles text/plain: edytor does, while
        // pisarz names only text/html.
        QTest::newRow("no choice: an installed text editor") << QString() << QStringList{u"edytor"_s};
    }

    void textEditorIsTheDesktopsChoiceWithoutAFile()
    {
        QFETCH(QString, mimeapps);
        QFETCH(QStringList, command);
        DesktopFolders desktop;
        // The plain Exec line counts, not the translated Exec[pl]. The placeholder %U is dropped
        // because no file is passed, which leaves the program and --new-window.
        QVERIFY(writeFile(desktop.path(u"share/applications/pisarz.desktop"_s),
                          "[Desktop Entry]\nName=Pisarz\nExec[pl]=zle\nExec=/opt/pisarz/bin/pisarz --new-window %U\n"
                          "MimeType=text/html;\n"));
        QVERIFY(writeFile(desktop.path(u"data/applications/edytor.desktop"_s),
                          "[Desktop Entry]\nExec=edytor %F\nMimeType=text/x-c;text/plain;\n"
                          "Categories=Utility;TextEditor;\n"));
        // The default list names brak.desktop first, but no such entry exists, so the next one,
        // pisarz.desktop, is taken. The added association with edytor does not outrank a default.
        if (!mimeapps.isEmpty())
            QVERIFY(writeFile(desktop.path(mimeapps),
                              "[Added Associations]\ntext/plain=edytor.desktop;\n"
                              "[Default Applications]\ntext/plain=brak.desktop;pisarz.desktop;\n"));
        QCOMPARE(platform::textEditorCommand(), command);

        DesktopRecorder recorder;
        QVERIFY(platform::startTextEditor());
        QCOMPARE(recorder.asked.size(), 1);
        QCOMPARE(recorder.asked[0].kind, platform::DesktopRequest::StartProgram);
        // Joining target and arguments gives the same list as textEditorCommand, so what is
        // announced and what is started cannot differ unnoticed.
        QCOMPARE(QStringList{recorder.asked[0].target} + recorder.asked[0].arguments, command);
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
        // An address with a scheme is not a file name: it arrives unchanged, with its space
        // unescaped and no directory put before it.
        QVERIFY(platform::shellOpen(QStringLiteral("https://example.invalid/a b")));
        QCOMPARE(seen, QStringLiteral("https://example.invalid/a b"));
        platform::setShellOpenHandler({});
        QDir::setCurrent(old);
    }
};

TARVIK_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
