#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace components {

// A picture built into the program (resources/CMakeLists.txt names them: "add", "edit",
// "delete", "documents", "vehicles", ...). Disabled, it is drawn greyed.
QIcon picture(const QString &name);
// The application's own picture, for its windows and the task bar.
QIcon applicationIcon();

// A document with `code` in blue letters across it
// (the declaration categories CIT, PIT, UPL, UPO, VAT, INNE). `disabled` draws it grey.
QIcon declarationIcon(const QString &code);
// The picture of a caption button (the ribbon's title row, "Zwiń kategorie").
enum class CaptionGlyph { Collapse, Expand, Minimize, Maximize, Close };
QIcon captionIcon(CaptionGlyph glyph);

} // namespace components
