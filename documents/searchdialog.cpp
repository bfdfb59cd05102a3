/*
 * Builds the LIKE conditions for a name search and a category click, and runs the small dialog
 * that asks for the phrase. Both conditions go through one helper, so they lower-case and quote
 * alike. The dialog never builds or applies a filter itself: it holds the typed text until the
 * caller fetches it, and keeps it between showings until it is cleared.
 */
#include "documents/searchdialog.h"

#include "data/filter.h"
#include "components/widgets/pagecontrol.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace documents
{

namespace
{

// The % wildcards are added before quoting, so they end up inside the literal: "Umowa" on nazwa
// gives LOWER(nazwa) like '%umowa%'. The column goes in unquoted and must be a fixed name. An
// empty text gives '%%', which matches every non-null value.
QString containsFilter(const QString &column, const QString &text)
{
    return u"LOWER(%1) like %2"_s.arg(column, data::quoteLiteral(u'%' + text.toLower() + u'%'));
}

// The tab area gets what the button strip leaves: 193 - 64 = 129 pixels of height.
constexpr int kClientWidth = 407;
constexpr int kClientHeight = 193;
constexpr int kStripHeight = 64;

} // namespace

QString searchFilterText(const QString &phrase)
{
    return containsFilter(u"nazwa"_s, phrase);
}

QString categoryFilterText(const QString &nodeText)
{
    return containsFilter(u"patch"_s, nodeText);
}

SearchDialog::SearchDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"szukdok"_s);
    setWindowTitle(u"Szukaj"_s);
    setAccessibleName(u"Szukaj"_s);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowOpacity(235.0 / 255.0);

    m_tabs = new components::PageControl(u"searchTabs"_s, this);
    m_tabs->setAccessibleName(u"Wyszukiwarka dokumentów"_s);
    m_tabs->setGeometry(0, 0, kClientWidth, kClientHeight - kStripHeight);

    // Created without a parent because addTab puts it into the tab widget, which then owns it.
    m_searchPage = new QWidget;
    m_searchPage->setObjectName(u"searchPage"_s);
    m_searchPage->setAccessibleName(u"Wyszukiwarka dokumentów"_s);
    m_tabs->addTab(m_searchPage, u"Wyszukiwarka dokumentów"_s);

    m_phraseLabel = new QLabel(u"Wpisz szukana frazę"_s, m_searchPage);
    m_phraseLabel->setObjectName(u"phraseLabel"_s);
    m_phraseLabel->setAccessibleName(u"Wpisz szukana frazę"_s);
    m_phraseLabel->move(16, 24);
    m_phraseLabel->adjustSize();

    m_phraseEdit = new QLineEdit(m_searchPage);
    m_phraseEdit->setObjectName(u"phraseEdit"_s);
    m_phraseEdit->setAccessibleName(m_phraseLabel->text());
    // The height comes from the style's size hint, so the field fits the font in use; nothing here
    // is in a layout.
    m_phraseEdit->setGeometry(16, 43, 361, m_phraseEdit->sizeHint().height());
    m_phraseLabel->setBuddy(m_phraseEdit);

    m_buttonStrip = new QWidget(this);
    m_buttonStrip->setObjectName(u"buttonStrip"_s);
    m_buttonStrip->setAccessibleName(u"Pasek przycisków"_s);
    m_buttonStrip->setGeometry(0, kClientHeight - kStripHeight, kClientWidth, kStripHeight);

    AdvGlowButton2 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"Ok"_s, m_buttonStrip);
    AdvGlowButton2->setObjectName(u"AdvGlowButton2"_s);
    AdvGlowButton2->setAccessibleName(u"Ok"_s);
    AdvGlowButton2->setGeometry(153, 6, 92, 35);
    // As the default button it also takes Enter pressed in the phrase field.
    AdvGlowButton2->setDefault(true);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &SearchDialog::AdvGlowButton2Click);

    m_phraseEdit->setFocus();
}

QString SearchDialog::phrase() const
{
    return m_phraseEdit->text();
}

void SearchDialog::clearPhrase()
{
    m_phraseEdit->clear();
}

void SearchDialog::AdvGlowButton2Click()
{
    accept();
}

// Runs at each showing, so a dialog the user has moved is centred again next time. The frame
// rectangle is used because move() positions the window with its title bar.
void SearchDialog::showEvent(QShowEvent *event)
{
    // Centred on the screen, not on the window that opened it.
    if (QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void SearchDialog::keyPressEvent(QKeyEvent *event)
{
    // the key QDialog would take as a press of a cancel button
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace documents
