#pragma once

class QCoreApplication;

namespace app {

// The program speaks Polish whatever the environment says: the Polish locale for dates,
// numbers and the calendar, and Qt's own Polish texts (context menus of text fields,
// standard dialogs). The translations are built into the executable. Returns false when
// they could not be loaded (the toolkit's texts then stay English).
bool applyPolishLocale(QCoreApplication &application);

} // namespace app
