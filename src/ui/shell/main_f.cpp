#include "shell/main_f.h"

#include <QMdiArea>

namespace wc {

TMain::TMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Warpcraft CAD System " WARPCRAFT_VERSION));
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
}

} // namespace wc
