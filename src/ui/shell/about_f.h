#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace wc {

class AppContext;

// The about window: the system's name line, its version, the licences of the program and of Qt, the
// data folder in use, an "About Qt" button and an OK button, shown modally.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    TAboutForm(AppContext &context, QWidget *parent);

    QString NameLine() const;

protected:
    // The data folder may change in the environment window; the line follows it each time.
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_context;
    QLabel *m_name = nullptr;
    QLabel *m_dataFolder = nullptr;
    QString m_dataFolderText;
    QPushButton *m_ok = nullptr;
};

} // namespace wc
