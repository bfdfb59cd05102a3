#pragma once

#include "components/widgets/fixeddialog.h"
#include "fleet/model/papers.h"

#include <QHash>

class QPushButton;
class QTabWidget;

namespace data
{
class DataModule;
}

namespace fleet
{

class Fleet;
class ListEditor;
class TachographPage;

// The driver dialog `dkier`: a tabbed form over the current driver of `adkier`, which the
// drivers page has put into insert or edit state before showing it. Pages: "Dane" (the
// driver's own fields), "Uprawnienia" (his documents), "Pobrania karty" (the downloads of his
// driver card); a further page is one addPage() call. "Ok" writes the driver and his lists in
// one transaction (on failure the dialog stays open with its input); "Anuluj" drops them all.
// Created once and kept. GUI thread only.
class DriverDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    DriverDialog(data::DataModule *fdb, Fleet *fleet, QWidget *parent = nullptr);

    // The field bound to `column` of the driver register; nullptr for none.
    QWidget *control(const QString &column) const { return m_controls.value(column.toUpper()); }
    // Adds a page after the others, with its object name and tab caption; its index.
    int addPage(QWidget *page, const QString &name, const QString &caption);
    // The open driver's key.
    QString driverKey() const;

    QTabWidget *pager;
    ListEditor *Uprawnienia;
    ListEditor *PobraniaKarty;
    // the days of the driver's cards, their totals and infringements
    TachographPage *Tachograf;
    QPushButton *ButtonOk;
    QPushButton *ButtonAnuluj;

public slots:
    void ButtonOkClick();
    void ButtonAnulujClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildDane();

    data::DataModule *m_fdb;
    Fleet *m_fleet;
    QHash<QString, QWidget *> m_controls;
};

} // namespace fleet
