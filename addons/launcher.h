#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>


namespace addons {

// What an add-on button does.
struct AddonAction
{
    enum Kind { WebPage, Program };
    QString button;  // ribbon button name
    QString caption; // its caption
    QString handler; // the shared handler it runs
    Kind kind;
    QString target;  // WebPage: setting name of the address; Program: program key
};

// The add-on buttons of the two "Dodatki" pages and the "Wyceny i Kosztorysy" page.
const QList<AddonAction> &addonTable();

// Program keys of the companion programs.
inline constexpr QStringView kNotepad = u"notepad";
inline constexpr QStringView kZavadizad = u"zavadizad";
inline constexpr QStringView kNormakv = u"normakv";
inline constexpr QStringView kKalkulacje = u"kalkulacje";

// The path a companion program is started from: below the application folder for the
// three programs of "dodatki"; for Notepad the Windows folder + "notepad.exe", or
// "notepad.exe" alone where the system reports no Windows folder.
QString programPath(const QString &applicationFolder, QStringView key, const QString &windowsDirectory);

// The add-on launcher: web services in the embedded browser of content page 5, companion
// programs through the shell. The browser is created on first use.
class Launcher : public QObject
{
    Q_OBJECT
public:
    // browserPage: the content page that holds the embedded browser; selectPage selects a
    // content page of the main window by index.
    Launcher(QWidget *browserPage, std::function<void(int)> selectPage, const QString &applicationFolder,
             QObject *parent = nullptr);

    // Connects every add-on button found below `root` to its handler.
    void connectButtons(QObject *root);

    // The embedded browser (nullptr until the first web action).
    QWidget *WebBrowser1() const { return m_browser; }
    // The address the browser was last asked to show.
    QUrl requestedUrl() const { return m_requested; }

public slots:
    void AdvGlowButton26Click();
    void AdvGlowButton27Click();
    void AdvGlowButton28Click();
    void AdvGlowButton38Click();
    void AdvGlowButton29Click();
    void AdvGlowButton37Click();
    void AdvGlowButton36Click();
    void AdvGlowButton39Click();
    void AdvGlowButton48Click();
    void AdvGlowButton50Click();
    void AdvGlowButton54Click();
    void AdvGlowButton53Click();
    void AdvGlowButton52Click();
    void AdvGlowButton56Click();

private:
    void openWebPage(QStringView settingName);
    void startProgram(QStringView key);
    QWidget *ensureBrowser();

    QWidget *m_page;
    std::function<void(int)> m_selectPage;
    QString m_folder;
    QPointer<QWidget> m_browser;
    QUrl m_requested;
};

} // namespace addons
