/*
 * A small frameless popup that asks for one whole number. AskNumber resets the edit to "0", places
 * the window above a point and runs it modally. When Enter accepts the dialog, AskNumber parses
 * the text through Value. showEvent focuses the edit and selects its text, so the first key typed
 * replaces the "0".
 */
#include "shell/floatingwindow.h"

#include "shell/displaytext.h"
#include "shell/showwindow.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace wc {

TFloatingWindow::TFloatingWindow(QWidget *parent) : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FloatingWindow"));
    setFixedSize(Width, Height);
    m_edit = new QLineEdit(QStringLiteral("0"), this);
    m_edit->setObjectName(QStringLiteral("edNumber"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    connect(m_edit, &QLineEdit::returnPressed, this, &QDialog::accept);
}

void TFloatingWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_edit->setFocus();
    m_edit->selectAll();
}

std::optional<int> TFloatingWindow::Value() const
{
    QString text = m_edit->text().trimmed();
    // The sign is taken off before ParseWholeNumber and put back after it. For example, " -12 "
    // trims to "-12", parses as 12 and returns -12.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    int v = 0;
    if (!ParseWholeNumber(text, &v))
        return std::nullopt;
    return negative ? -v : v;
}

std::optional<int> TFloatingWindow::AskNumber(const QPoint &lowerLeft)
{
    m_edit->setText(QStringLiteral("0"));
    // move sets the top-left corner, so subtracting Height puts the bottom edge at lowerLeft.y().
    move(lowerLeft.x(), lowerLeft.y() - Height);
    KeepInsideScreen(this);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Value();
}

} // namespace wc
