#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace components {

// Pictures of the buttons, drawn at run time so they stay sharp at any size.
// A rounded tile in `color` carrying a short symbol (one to three characters or a glyph).
QIcon tileIcon(const QString &symbol, const QColor &color);
// A sheet of paper with a folded corner, a pen across it, and `code` in blue letters
// (the declaration categories CIT, PIT, UPL, UPO, VAT, INNE). `disabled` draws it grey.
QIcon declarationIcon(const QString &code);
// A lorry on a green tile (the vehicle fleet).
QIcon truckIcon();
// The glyph of a caption button (the ribbon's title row, "Zwiń kategorie"): drawn lines,
// no picture files to read at start-up.
enum class CaptionGlyph { Collapse, Expand, Minimize, Maximize, Close };
QIcon captionIcon(CaptionGlyph glyph);

} // namespace components
