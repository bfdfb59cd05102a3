/*
 * Makes the push buttons and the closing button row for fleet pages and dialogs, with names,
 * accessible names and sizes set alike.
 */
#include "fleet/ui/pageparts.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace fleet
{

QPushButton *pageButton(const QString &name, const QString &caption, const QIcon &icon, QWidget *parent)
{
    auto *b = new QPushButton(icon, caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption.trimmed());
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(110, 38);
    return b;
}

QHBoxLayout *okCancelRow(QWidget *dialog, QPushButton **ok, QPushButton **cancel)
{
    // The row has no parent yet, so the caller adds it to a layout; the dialog already owns both
    // buttons.
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    *ok = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogOkButton), u"Ok"_s, dialog);
    *cancel = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton), u"Anuluj"_s, dialog);
    (*ok)->setObjectName(u"ButtonOk"_s);
    (*cancel)->setObjectName(u"ButtonAnuluj"_s);
    for (QPushButton *b : {*ok, *cancel}) {
        b->setAccessibleName(b->text());
        b->setMinimumSize(96, 30);
        // A push button in a QDialog is auto-default unless told otherwise, and Enter would click
        // it.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    return bar;
}

} // namespace fleet
