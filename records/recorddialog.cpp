/*
 * Builds the frame of a one-record dialog and routes its two ways out: Ok goes through
 * beforeStore(), applyChanges() and accept(), while Anuluj goes through reject(), which drops the
 * change before the window closes.
 */
#include "records/recorddialog.h"

#include "data/dataset.h"
#include "platform/application.h"
#include "records/formparts.h"
#include "records/recordbook.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

RecordDialog::RecordDialog(const QString &name, const QString &caption, const QSize &size, data::Dataset *dataset,
                           QWidget *parent)
    : components::FixedDialog(name, caption, size, parent), m_dataset(dataset), m_layout(new QVBoxLayout(this)),
      m_area(new QWidget(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_area->setObjectName(u"Panel2"_s);
    m_layout->addWidget(m_area, 1);
}

void RecordDialog::addButtonBar()
{
    AdvGlowButton1 = glowButton(u"AdvGlowButton1"_s, u"Ok"_s, this);
    AdvGlowButton2 = glowButton(u"AdvGlowButton2"_s, u"Anuluj"_s, this);
    m_layout->addWidget(dialogButtonBar(this, 48, AdvGlowButton1, AdvGlowButton2));
    connect(AdvGlowButton1, &QPushButton::clicked, this, &RecordDialog::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &RecordDialog::AdvGlowButton2Click);
}

void RecordDialog::AdvGlowButton1Click()
{
    // The order matters: applyChanges() throws when the row cannot be written, so accept() is then
    // skipped and the dialog stays open with the row still being edited.
    platform::runReported([this] {
        beforeStore();
        applyChanges(m_dataset);
        accept();
    });
}

void RecordDialog::AdvGlowButton2Click()
{
    reject();
}

void RecordDialog::reject()
{
    platform::runReported([this] {
        // Cancelled before the base class closes the window, so an exception here skips the
        // closing.
        m_dataset->cancel();
        FixedDialog::reject();
    });
}

} // namespace records
