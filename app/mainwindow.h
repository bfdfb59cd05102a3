#pragma once

#include "app/editionprofile.h"
#include "platform/lazy.h"

#include <QMainWindow>
#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace components {
class DBGrid;
class FileCopier;
class FileListBox;
class Ribbon;
class RibbonButton;
class RibbonPage;
class ToggleSlider;
} // namespace components

namespace addons {
class Launcher;
}
namespace webupdate {
class WebUpdateWizard;
}

namespace app {

class Windows;

// The main window `gl`: the ribbon on top, the nine content pages below. Borderless and
// maximised. Its first show runs the start-up sequence. GUI thread only.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(Windows *windows, const QString &edition, const QString &applicationFolder);
    ~MainWindow() override;

    // The edition string, set by the first step of the start-up sequence.
    QString soft;

    QString applicationFolder() const { return m_folder; }
    const EditionProfile &profile() const { return m_profile; }
    Windows *windows() const { return m_windows; }

    // The start-up sequence; run by the first show. Public for tests that drive it directly.
    // Returns false when a step failed (its error has been shown).
    bool runStartupSequence();
    bool startupCompleted() const { return m_startupDone; }

    // Called by the owner once every window exists: binds the grids to their data sources
    // and connects the commands that need the other windows.
    void bindWindows();

    // Selects a content page by index (0 documents ... 8 empty).
    void selectContentPage(int index);
    int contentPage() const;
    QWidget *contentPageWidget(int index) const;
    // Puts the keyboard focus on the first control of the visible content page, in Tab order
    // (its first field or list); nothing happens on a page without one.
    void focusContentPage();

    // Advances the record identifier counter.
    void dodajid();

    // --- components
    components::Ribbon *AdvToolBarPager1;
    QFrame *Panel1, *Panel3, *Panel4, *Panel5;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet9, *TabSheet8,
        *TabSheet10, *TabSheet11;
    // documents page
    QFrame *Panel8, *Panel9, *Panel10;
    QSplitter *Splitter1 = nullptr;
    QTreeWidget *TreeView2;
    components::DBGrid *DBGrid2;
    QLabel *Label1;
    components::ToggleSlider *AdvSmoothSlider2, *AdvSmoothSlider1;
    QPushButton *AdvGlowButton7, *AdvGlowButton2;
    // declarations page
    components::DBGrid *DBGrid4;
    // downloaded-documents page
    QTreeWidget *TreeView1;
    components::FileListBox *FileListBoxEx2;
    // hidden command buttons and fields
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *AdvGlowButton1, *AdvGlowButton6;
    QLineEdit *Edit1, *Edit2;
    // ribbon buttons with commands of the shell (the rest are found by name)
    components::RibbonButton *AdvGlowButton29;
    // the add-on buttons' handlers and the embedded browser of content page 5
    addons::Launcher *addonLauncher = nullptr;
    // the HTTP file-copy component of documents and declarations (one job list)
    components::FileCopier *WebCopy1;
    // the update wizard with its Polish texts, built when the update is first asked for
    platform::Lazy<webupdate::WebUpdateWizard> WebUpdateWizard1;

    components::RibbonButton *ribbonButton(const QString &name) const;

signals:
    // The ribbon's close button ended the application (tests watch this).
    void applicationEnding();
    // The warning horizons were changed on "Przypomnienia o terminach".
    void horizonsChanged();

public slots:
    void FormShow();
    // navigation
    void AdvToolBarButton2Click();
    void AdvToolBarButton3Click();
    void AdvToolBarButton1Click();
    void AdvToolBarButton11Click();
    void AdvToolBarButton4Click();
    // "Kierowcy": the drivers page; "Firma": the firm's papers; "Terminy": every deadline
    void KierowcyClick();
    void FirmaClick();
    void TerminyClick();
    // "Koszty": the whole fleet's costs, in a window of their own
    void AdvToolBarButtonKosztyClick();
    // "Pomoc": the declarations help window
    void AdvToolBarButton13Click();
    // text size and collapse of the category tree
    void AdvSmoothSlider2Click();
    void AdvGlowButton2Click();
    // "Sprawdź aktualizacje": performs the click of the hidden Button1
    void AdvGlowButton45Click();
    // "Przypomnienia o terminach" on the "Ustawienia" pages
    void openReminders();
    // the online update: wizard, then the updater, then the end of the application
    void Button1Click();
    // document catalogue, search and the downloaded-documents browser
    void TreeView2Click();
    void AdvToolBarButton12Click();
    void AdvToolBarButton15Click();
    void Button5Click();
    void GetDirectories2(const QString &folder);
    void TreeView1Click();
    void FileListBoxEx2DblClick();
    // declaration categories: page 4 filtered by the category's code
    void AdvToolBarButton10Click();
    void AdvToolBarButton9Click();
    void AdvToolBarButton8Click();
    void AdvToolBarButton7Click();
    void AdvToolBarButton6Click();
    void AdvToolBarButton5Click();
    // retrieval of a document or a declaration
    void DBGrid2DblClick();
    void DBGrid4DblClick();
    // the ribbon's close button
    void closeApplication();
    // the ribbon's maximise button and a double click on its caption row: maximised, the
    // window is restored to its last normal place (at first three quarters of the screen,
    // centred); restored, it is maximised
    void toggleMaximized();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRibbon();
    void buildContentPages();
    void buildDocumentsPage();
    void buildDownloadsPage();
    QString downloadFolder() const;
    void showDeclarations(const QString &code);
    void retrieve(bool declaration);
    void buildHiddenPanels();
    void addSplitter();
    void loadCategoryTree();

    Windows *m_windows;
    QString m_folder;
    QString m_edition;
    EditionProfile m_profile;
    bool m_shown = false;
    bool m_startupDone = false;
    QRect m_restoredGeometry;
    bool m_categoryPressed = false; // the left button went down in TreeView2
};

} // namespace app
