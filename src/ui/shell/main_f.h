#pragma once

#include <QMainWindow>

class QMdiArea;

namespace wc {

// The main window: a multiple-document frame that owns the open design.
class TMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMain(QWidget *parent = nullptr);

private:
    QMdiArea *m_mdi = nullptr;
};

} // namespace wc
