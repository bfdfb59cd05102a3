#pragma once

#include <QString>

namespace components
{

// Every text of the file-copy dialog. The defaults are the texts the program shows; the
// copy, upload and "to" texts belong to job kinds this program never runs but stay settable.
struct FileCopyTexts {
    QString caption = QStringLiteral("Pobieranie");     // dialog title, shown followed by " ..."
    QString downloading = QStringLiteral("Pobieranie"); // title while a download job runs
    QString copying = QStringLiteral("Kopiowanie");     // title while a file-copy job runs
    QString uploading = QStringLiteral("Uploading");    // title while an upload job runs
    QString completed = QStringLiteral("Zakończono");   // word after the percentage in the title
    QString cancel = QStringLiteral("Anuluj");
    QString close = QStringLiteral("Zamknij"); // the cancel button once all jobs have ended
    QString file = QStringLiteral("Plik :");
    QString of = QStringLiteral("z"); // between numbers: bytes of total, job of jobs
    QString progress = QStringLiteral("Postęp :");
    QString rate = QStringLiteral("Szybkość :");
    QString timeLeft = QStringLiteral("Czas do końca :");
    QString elapsed = QStringLiteral("Czas  :");
    QString seconds = QStringLiteral("sek");
    QString minutes = QStringLiteral("min");
    QString openFile = QStringLiteral("Otwórz plik");
    QString openFolder = QStringLiteral("Otwórz folder");
    QString from = QStringLiteral("z"); // before a server name
    QString to = QStringLiteral("do");  // before a server name
};

// Which parts of the dialog are shown.
struct FileCopyOptions {
    bool showOpenFile = true;
    bool showOpenFolder = true;
    bool showPercentInTitle = true;
    bool showTimeLeft = true;
    bool showElapsedTime = true;
    bool showServerName = false;
};

} // namespace components
