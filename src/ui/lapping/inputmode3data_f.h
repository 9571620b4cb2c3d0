#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wc {

class AppContext;

// The small input window of the repeat form: the user types the codes of a group ("10 12") and its
// repeat count, and "Edit" appends the group to the repeat-form text of the active page. "Undo" and
// "Redo" step back and forth once over the last change of that text.
class TInputMode3DataForm : public QDialog
{
    Q_OBJECT
public:
    // `activeBox` gives the repeat-form box of the editor's active page, or nullptr when that page has
    // no bar.
    TInputMode3DataForm(AppContext &context, std::function<QPlainTextEdit *()> activeBox, QWidget *parent);

    QLineEdit *DataEdit() const { return m_data; }
    QLineEdit *RepeatEdit() const { return m_repeat; }
    const QString &UndoText() const { return m_undoText; }
    const QString &RedoText() const { return m_redoText; }

    // Places the window over the middle of `over` and shows it with the focus in the data box.
    void ShowCentredOn(QWidget *over);

    void RzEditBtnClick();
    void UndoClick();
    void RedoClick();
    void ClearClick();

private:
    std::function<QPlainTextEdit *()> m_activeBox;
    QLineEdit *m_data = nullptr;
    QLineEdit *m_repeat = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_clear = nullptr;
    QString m_undoText;
    QString m_redoText;
};

} // namespace wc
