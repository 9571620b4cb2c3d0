#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace wc {

class AppContext;

// The about window: the system's name line and an OK button, shown modally.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    TAboutForm(AppContext &context, QWidget *parent);

    QString NameLine() const;

private:
    QLabel *m_name = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace wc
