#pragma once

class QApplication;

namespace app {

// The "Silver" look: a light grey theme. Returns false when it cannot be applied (the
// application then keeps the default look).
bool applySilverStyle(QApplication &application);

} // namespace app
