#pragma once

#include "shell/stringtable.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace wc {

class AppContext;

// The environment window: the start-up settings of the language, the font, the chart width and the
// bar numbering. Each change is stored in Environment.ini at once; the main window reads them at the
// next start.
class TEnvironment : public QDialog
{
    Q_OBJECT
public:
    TEnvironment(AppContext &context, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    // Asks for a font, starting from `font`; false when the user cancels.
    virtual bool AskFont(QFont *font);

private:
    void LanguageComboBoxChange(const QString &text);
    void sbFontClick();
    void cbMaxWidthChange(const QString &text);
    void LayerModeClick(int index);
    void ShowSettings();
    void Stored(bool ok);

    AppContext &m_context;
    TStringTable m_texts;
    QComboBox *m_language = nullptr;
    QPushButton *m_font = nullptr;
    QLabel *m_fontName = nullptr;
    QComboBox *m_maxWidth = nullptr;
    QGroupBox *m_layerMode = nullptr;
    QButtonGroup *m_layerButtons = nullptr;
};

} // namespace wc
