#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace wc {

// The small borderless number window: one edit that starts with "0", all selected; Enter closes it
// with OK, a click elsewhere or Escape without.
class TFloatingWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Width = 120;
    static constexpr int Height = 21;

    explicit TFloatingWindow(QWidget *parent);

    // Puts "0" into the edit, places the window with its lower-left corner at `lowerLeft` (screen
    // coordinates) and waits. The whole number typed (a leading "-" allowed), or nothing when the
    // window was left without Enter or the text is not a whole number.
    std::optional<int> AskNumber(const QPoint &lowerLeft);

    QLineEdit *Edit() const { return m_edit; }
    // The typed text as a whole number, when it is one.
    std::optional<int> Value() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_edit = nullptr;
};

} // namespace wc
