#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace documents
{

// The filter text of a search by name: the documents whose lower-cased name contains the
// lower-cased phrase. % and _ in the phrase keep their LIKE meaning; a single quote is
// doubled, so it is matched as a quote and cannot end the literal.
QString searchFilterText(const QString &phrase);

// The filter text of a category click: the documents whose lower-cased category path
// contains the lower-cased node text, quoted like the search phrase.
QString categoryFilterText(const QString &nodeText);

// The search dialog `szukdok`: asks for the phrase. "Ok" only closes it; the caller reads
// the phrase whichever way it was closed. Created once and kept. GUI thread only.
class SearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SearchDialog(QWidget *parent = nullptr);

    QString phrase() const;
    void clearPhrase();

    // "Ok": closes the dialog.
    QPushButton *AdvGlowButton2;

public slots:
    void AdvGlowButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
    // Esc does nothing: the dialog has no cancel button, it ends through "Ok".
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTabWidget *m_tabs;
    QWidget *m_searchPage;
    QLabel *m_phraseLabel;
    QLineEdit *m_phraseEdit;
    QWidget *m_buttonStrip;
};

} // namespace documents
