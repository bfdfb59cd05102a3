#pragma once

#include <QString>

class QHBoxLayout;
class QIcon;
class QPushButton;
class QWidget;

namespace fleet
{

// A button of a fleet page's bar ("Dodaj", "Edytuj", "Wycofaj"…): its caption and picture, its
// object name, its accessible name the caption, one size for all of them.
QPushButton *pageButton(const QString &name, const QString &caption, const QIcon &icon, QWidget *parent);

// The row of "Ok" and "Anuluj" at the foot of a fleet dialog, right-aligned, neither of them a
// default button (Enter stays with the lists); the buttons are made into *ok and *cancel.
QHBoxLayout *okCancelRow(QWidget *dialog, QPushButton **ok, QPushButton **cancel);

} // namespace fleet
