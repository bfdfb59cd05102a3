/*
 * Holds captions and messages for the wizard as plain QString members with default initialisers. A
 * caller can therefore take a default-constructed set, replace single texts and hand it to
 * WebUpdateWizard::setTexts(); members left alone keep their defaults. There is no lookup by key
 * and no logic here.
 */
#pragma once

#include <QString>

namespace webupdate
{

// The texts of the update wizard. Default-constructed, it is the Polish text set.
struct WebUpdateWizardPolish {
    // Mentions the start button by its caption, so a new text in startButton needs a matching
    // change here.
    QString welcome = QStringLiteral("Naciśnij START aby sprawdzić dostępność uaktualnień");
    QString startButton = QStringLiteral("Start");
    QString nextButton = QStringLiteral("Dalej");
    QString exitButton = QStringLiteral("Wyjście");
    QString restartButton = QStringLiteral("Zakończ");
    QString cancelButton = QStringLiteral("Anuluj");
    QString failedDownload = QStringLiteral("Nie udało sie pobrać aktualizacji");
    QString getUpdateButton = QStringLiteral("Pobierz");
    QString newVersionFound = QStringLiteral("Znaleziono nową wersję");
    QString newVersion = QStringLiteral("Nowa wersja");
    QString noNewVersion = QStringLiteral("Nie znaleziono nowszej wersji");
    QString newVersionAvailable = QStringLiteral("Dostępna jest nowsza wersja");
    QString currentVersion = QStringLiteral("Aktualna wersja");
    QString noFilesFound = QStringLiteral("Nie odnaleziono plików na serwerze");
    QString noUpdateOnServer = QStringLiteral("brak aktualizacji na serwerze!");
    QString cannotConnect = QStringLiteral("Brak połączenia z serwerem");
    QString whatsNew = QStringLiteral("Co nowego?");
    QString license = QStringLiteral("Licencja");
    QString acceptLicense = QStringLiteral("Akceptujê licencjê");
    QString notAcceptLicense = QStringLiteral("Nie akceptujê licencji");
    QString componentsAvailable = QStringLiteral("Dostępne komponenty");
    QString downloadingFiles = QStringLiteral("Pobieranie plików");
    QString currentProgress = QStringLiteral("Postęp  pliku");
    QString totalProgress = QStringLiteral("Łączny postęp");
    QString updateComplete = QStringLiteral("Aktualizacja zakończona!");
    // Repeats the caption held in restartButton, so the two have to be replaced together to stay
    // consistent.
    QString restartInfo = QStringLiteral("Naciśnij zakończ");
    // This default and the next are English, unlike the texts above. They are separate members, so
    // either can be replaced alone.
    QString whatsNewPopup = QStringLiteral("View in Notepad");
    QString licensePopup = QStringLiteral("View in Notepad");
};

} // namespace webupdate
