/*
 * Builds the repeat-group input window and handles its four buttons. The constructor lays out the
 * data and repeat boxes above a row of buttons, and wires Enter so the focus steps from the data
 * box to the repeat box to "Edit". "Edit" checks both boxes and then replaces the text of the box
 * given by the activeBox callback with what AppendRepeatGroup builds from it, keeping the earlier
 * text as the undo text. "Undo" and "Redo" swap the box's text with the saved one, each saving the
 * current text for the other. The box is fetched anew on every click, so it follows the editor's
 * active page.
 */
#include "lapping/inputmode3data_f.h"

#include "lapping/lappingeditor.h"
#include "shell/appcontext.h"
#include "shell/displaytext.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wc {

namespace {

constexpr int kCaption = 0; // "InputMode3": the dialog's caption

} // namespace

TInputMode3DataForm::TInputMode3DataForm(AppContext &context, std::function<QPlainTextEdit *()> activeBox,
                                         QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_activeBox(std::move(activeBox))
{
    setObjectName(QStringLiteral("InputMode3DataForm"));
    setWindowTitle(QStringLiteral("Input Mode 3 Data"));
    SetWindowCaption(this, context.LoadTexts(QStringLiteral("InputMode3")), kCaption);

    auto *lbData = new QLabel(QStringLiteral("Data"), this);
    lbData->setObjectName(QStringLiteral("lbData"));
    m_data = new QLineEdit(this);
    m_data->setObjectName(QStringLiteral("RzEditData"));
    lbData->setBuddy(m_data);
    auto *lbRepeat = new QLabel(QStringLiteral("Repeat"), this);
    lbRepeat->setObjectName(QStringLiteral("lbRepeat"));
    m_repeat = new QLineEdit(QStringLiteral("1"), this);
    m_repeat->setObjectName(QStringLiteral("RzEditRepeat"));
    lbRepeat->setBuddy(m_repeat);

    m_edit = new QPushButton(QStringLiteral("Edit"), this);
    m_edit->setObjectName(QStringLiteral("RzEditBtn"));
    auto *undo = new QPushButton(QStringLiteral("Undo"), this);
    undo->setObjectName(QStringLiteral("RzUndoBtn"));
    auto *redo = new QPushButton(QStringLiteral("Redo"), this);
    redo->setObjectName(QStringLiteral("RzRedoBtn"));
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setObjectName(QStringLiteral("RzClearBtn"));
    // No button is default or auto-default, so Enter in a line edit does not click a button; the
    // returnPressed handlers below decide where the focus goes instead.
    for (QPushButton *button : {m_edit, undo, redo, m_clear}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(lbData, 0, 0);
    grid->addWidget(m_data, 0, 1);
    grid->addWidget(lbRepeat, 1, 0);
    grid->addWidget(m_repeat, 1, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_edit, undo, redo, m_clear})
        buttons->addWidget(button);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // Enter moves on to the next box; from the repeat box to "Edit".
    connect(m_data, &QLineEdit::returnPressed, m_repeat, [this] { m_repeat->setFocus(Qt::TabFocusReason); });
    connect(m_repeat, &QLineEdit::returnPressed, m_edit, [this] { m_edit->setFocus(Qt::TabFocusReason); });
    connect(m_edit, &QPushButton::clicked, this, &TInputMode3DataForm::RzEditBtnClick);
    connect(undo, &QPushButton::clicked, this, &TInputMode3DataForm::UndoClick);
    connect(redo, &QPushButton::clicked, this, &TInputMode3DataForm::RedoClick);
    connect(m_clear, &QPushButton::clicked, this, &TInputMode3DataForm::ClearClick);
    context.ApplyUiFont(this);
}

void TInputMode3DataForm::ShowCentredOn(QWidget *over)
{
    // The size is settled first so that width() and height() are final before the window is
    // centred, and KeepInsideScreen then pulls a window centred near a screen edge back inside.
    adjustSize();
    if (over) {
        const QRect frame = over->frameGeometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    KeepInsideScreen(this);
    show();
    raise();
    activateWindow();
    m_data->setFocus(Qt::OtherFocusReason);
}

void TInputMode3DataForm::RzEditBtnClick()
{
    const QString data = m_data->text();
    const QString repeat = m_repeat->text();
    // A group needs codes and a whole repeat count; anything else would only write text that reads as
    // no group at all.
    if (!IsRepeatInputData(data) || !IsWholeNumberText(repeat))
        return;
    // An empty callback is treated like a page with no bar: nothing is written.
    QPlainTextEdit *box = m_activeBox ? m_activeBox() : nullptr;
    if (!box || !box->isEnabled())
        return;
    // The undo text is set only after the box has changed. Example: the box holds "A" and Edit
    // makes it "A B": undo is "A"; Undo shows "A" and saves "A B" as redo; Redo shows "A B" again
    // and saves "A" as undo.
    const QString old = box->toPlainText();
    box->setPlainText(AppendRepeatGroup(old, data, repeat));
    box->moveCursor(QTextCursor::End);
    m_undoText = old;
    m_clear->setFocus(Qt::OtherFocusReason);
}

void TInputMode3DataForm::UndoClick()
{
    QPlainTextEdit *box = m_activeBox ? m_activeBox() : nullptr;
    // When the box already shows the undo text, a second Undo stops here, so the redo text is not
    // overwritten with the text just restored.
    if (!box || !box->isEnabled() || box->toPlainText() == m_undoText)
        return;
    m_redoText = box->toPlainText();
    box->setPlainText(m_undoText);
}

void TInputMode3DataForm::RedoClick()
{
    QPlainTextEdit *box = m_activeBox ? m_activeBox() : nullptr;
    if (!box || !box->isEnabled() || box->toPlainText() == m_redoText)
        return;
    m_undoText = box->toPlainText();
    box->setPlainText(m_redoText);
}

void TInputMode3DataForm::ClearClick()
{
    // Only the two input boxes are reset; the page's text and the undo and redo texts stay as they
    // are.
    m_data->clear();
    m_repeat->setText(QStringLiteral("1"));
    m_data->setFocus(Qt::OtherFocusReason);
}

} // namespace wc
