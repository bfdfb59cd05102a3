#pragma once

#include <QString>
#include <QStringList>

namespace declarations {

// The three fixed texts of the declarations help window, in the small HTML subset the
// window's text panels render: bold, font size, centred paragraphs, line breaks, list
// items and links. Each text is kept as a list of lines; the link addresses come from the
// HELP_*_ADDRESS settings (escaped, so an address can never change the markup).

// "Aplikacja e-Deklaracje Desktop ..." (panel HTMLaplik).
QStringList desktopApplicationHelpLines();
// "Formularze interaktywne ..." (panel HTMlform).
QStringList interactiveFormsHelpLines();
// "Wtyczka (plug-in) ..." (panel HTMLwtyczka).
QStringList pluginHelpLines();

// The text a panel renders: its lines joined with one blank.
QString joinHelpLines(const QStringList &lines);

// Style sheet of the panels' documents: links are drawn in red.
QString helpTextStyleSheet();

} // namespace declarations
