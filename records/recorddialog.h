#pragma once

#include "components/widgets/fixeddialog.h"

class QPushButton;
class QVBoxLayout;

namespace data {
class Dataset;
}

namespace records {

// A small dialog over the current record of one dataset: the fields in an area (`Panel2`)
// above an "Ok" / "Anuluj" bar. "Ok" stores the record at once; "Anuluj" and every other way
// out cancel the change in progress. A subclass puts its fields into fieldArea(), then calls
// addButtonBar() (so that the buttons come after the fields in the tab order).
// GUI thread only.
class RecordDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    QPushButton *AdvGlowButton1 = nullptr; // Ok
    QPushButton *AdvGlowButton2 = nullptr; // Anuluj

    // Cancels the change in progress and closes; "Anuluj" and any other way out end here.
    void reject() override;

public slots:
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();

protected:
    RecordDialog(const QString &name, const QString &caption, const QSize &size, data::Dataset *dataset,
                 QWidget *parent);
    QWidget *fieldArea() const { return m_area; }
    data::Dataset *dataset() const { return m_dataset; }
    void addButtonBar();
    // Runs on "Ok" before the record is stored.
    virtual void beforeStore() {}

private:
    data::Dataset *m_dataset;
    QVBoxLayout *m_layout;
    QWidget *m_area;
};

} // namespace records
