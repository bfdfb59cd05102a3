#include "declarations/helpwindow.h"

using namespace Qt::StringLiterals;

namespace declarations {

DeclarationsHelpWindow::DeclarationsHelpWindow(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"instr"_s, u"Instrukcje pomocnicze do e-deklaracji"_s, QSize(636, 466), parent), m_fdb(fdb)
{
}

} // namespace declarations
