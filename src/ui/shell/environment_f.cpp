/*
 * Builds the environment dialog. It holds a language list (built-in names plus plainly named .tdw
 * files in the data folder), a font picker, a needle-width list and a two-button layer mode group.
 * Each time the dialog is shown, ShowSettings fills the controls from the environment ini file
 * with their signals blocked, so filling never writes anything back. Each user change then writes
 * its one key at once and reports through Stored; the layer mode reports only a failure. A font
 * change is written to both the ini file and the registry and is applied to the running context.
 */
#include "shell/environment_f.h"

#include "shell/appcontext.h"
#include "shell/displaytext.h"
#include "shell/inifile.h"
#include "shell/uitext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace wc {

namespace {

const QString kEnvironment = QStringLiteral("Environment");

// Entries of the language section "Environment".
enum EnvironmentText {
    TextCaption = 0,
    TextLanguage = 1,
    TextFont = 2,
    TextChange = 3,
    TextMaxWidth = 4,
    TextLayerMode = 5,
};

constexpr int kSettingStored = 74; // "Message" entry confirming a stored setting
constexpr int kWriteFailed = 30; // "Message" entry of a file that could not be written
constexpr int kCommonClose = 4; // "Common" entry of the close button

// The offered languages, then those of further language files in the data folder.
QStringList Languages(const QString &dataFolder)
{
    // Built-in names come first. A file adds its name only when IsPlainLanguageName accepts it and
    // it differs, ignoring case, from every name already listed, so english.tdw adds nothing.
    QStringList languages = {QStringLiteral("English"), QStringLiteral("Korean"), QStringLiteral("Chinese")};
    // Sorted by name, so the extra languages follow the built-in ones alphabetically.
    const QStringList files = QDir(dataFolder).entryList({QStringLiteral("*.tdw")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // completeBaseName drops only the last suffix: "Deutsch.v2.tdw" gives "Deutsch.v2", which
        // IsPlainLanguageName then judges.
        const QString name = QFileInfo(file).completeBaseName();
        if (LanguageFiles::IsPlainLanguageName(name) && !languages.contains(name, Qt::CaseInsensitive))
            languages << name;
    }
    return languages;
}

} // namespace

TEnvironment::TEnvironment(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_context(context)
{
    setObjectName(QStringLiteral("Environment"));
    setWindowTitle(QStringLiteral("Environment"));
    m_texts = context.LoadTexts(QStringLiteral("Environment"));

    auto *lbLanguage = new QLabel(QStringLiteral("Language"), this);
    lbLanguage->setObjectName(QStringLiteral("lbLanguage"));
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("LanguageComboBox"));
    m_language->addItems(Languages(context.DataFolder()));

    auto *lbFont = new QLabel(QStringLiteral("Font"), this);
    lbFont->setObjectName(QStringLiteral("lbFont"));
    m_fontName = new QLabel(this);
    m_fontName->setObjectName(QStringLiteral("lbFontName"));
    m_font = new QPushButton(QStringLiteral("Change"), this);
    m_font->setObjectName(QStringLiteral("sbFont"));

    auto *lbMaxWidth = new QLabel(QStringLiteral("Needle Number"), this);
    lbMaxWidth->setObjectName(QStringLiteral("lbMaxWidth"));
    m_maxWidth = new QComboBox(this);
    m_maxWidth->setObjectName(QStringLiteral("cbMaxWidth"));
    m_maxWidth->addItems({QStringLiteral("150"), QStringLiteral("300"), QStringLiteral("600")});

    m_layerMode = new QGroupBox(QStringLiteral("Layer Mode"), this);
    m_layerMode->setObjectName(QStringLiteral("LayerMode"));
    m_layerButtons = new QButtonGroup(this);
    auto *modeLayout = new QVBoxLayout(m_layerMode);
    // The button ids 0 and 1 are the values stored as LayerMode.
    const char *modes[] = {"Layer", "GB"};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QRadioButton(QString::fromLatin1(modes[i]), m_layerMode);
        button->setObjectName(QStringLiteral("rbLayerMode%1").arg(i));
        m_layerButtons->addButton(button, i);
        modeLayout->addWidget(button);
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(lbLanguage, 0, 0);
    grid->addWidget(m_language, 0, 1, 1, 2);
    grid->addWidget(lbFont, 1, 0);
    grid->addWidget(m_fontName, 1, 1);
    grid->addWidget(m_font, 1, 2);
    grid->addWidget(lbMaxWidth, 2, 0);
    grid->addWidget(m_maxWidth, 2, 1, 1, 2);
    grid->addWidget(m_layerMode, 3, 0, 1, 3);
    // Every setting is stored as it changes: the window only needs a way to be put away.
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btClose"));
    // Not auto-default, so pressing Return in another control does not close the window.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    grid->addWidget(close, 4, 2);

    SetWindowCaption(this, m_texts, TextCaption);
    SetCaption(lbLanguage, m_texts, TextLanguage);
    SetCaption(lbFont, m_texts, TextFont);
    SetCaption(m_font, m_texts, TextChange);
    SetCaption(lbMaxWidth, m_texts, TextMaxWidth);
    SetCaption(m_layerMode, m_texts, TextLayerMode);
    SetCaption(close, context.CommonTexts(), kCommonClose);
    context.ApplyUiFont(this);
    move(100, 100);
    // The controls are filled before the change signals are connected below, so this first fill
    // cannot store anything.
    ShowSettings();

    connect(m_language, &QComboBox::currentTextChanged, this, &TEnvironment::LanguageComboBoxChange);
    connect(m_font, &QPushButton::clicked, this, &TEnvironment::sbFontClick);
    connect(m_maxWidth, &QComboBox::currentTextChanged, this, &TEnvironment::cbMaxWidthChange);
    connect(m_layerButtons, &QButtonGroup::idClicked, this, &TEnvironment::LayerModeClick);
}

void TEnvironment::showEvent(QShowEvent *event)
{
    // Reloading on every show picks up values written to the file since the last showing.
    ShowSettings();
    QDialog::showEvent(event);
}

// Shows the stored settings without storing anything.
void TEnvironment::ShowSettings()
{
    const IniFile file(m_context.EnvironmentIni());
    const QSignalBlocker languageBlocker(m_language);
    // Without a stored language, the context's current language is selected.
    const QString language = file.ReadString(kEnvironment, QStringLiteral("Language"), m_context.Language());
    // MatchFixedString compares without case, so a stored "korean" selects "Korean"; an unknown
    // name leaves the current item.
    const int languageIndex = m_language->findText(language, Qt::MatchFixedString);
    if (languageIndex >= 0)
        m_language->setCurrentIndex(languageIndex);

    const QSignalBlocker widthBlocker(m_maxWidth);
    // A stored width that is not 150, 300 or 600 leaves the current item unchanged.
    const int width = file.ReadInteger(kEnvironment, QStringLiteral("TexMaxWidth"), kDefaultChartMaxNeedles);
    const int widthIndex = m_maxWidth->findText(QString::number(width));
    if (widthIndex >= 0)
        m_maxWidth->setCurrentIndex(widthIndex);

    const int mode = file.ReadInteger(kEnvironment, QStringLiteral("LayerMode"), 0);
    // Any stored value other than 0 checks the second button.
    m_layerButtons->button(mode == 0 ? 0 : 1)->setChecked(true);
    // The font name shown comes from the running context, not from the file.
    m_fontName->setText(m_context.UiFont().family());
}

void TEnvironment::LanguageComboBoxChange(const QString &text)
{
    if (text.isEmpty())
        return;
    Stored(WriteProfileString(m_context.EnvironmentIni(), kEnvironment, QStringLiteral("Language"), text));
}

bool TEnvironment::AskFont(QFont *font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, *font, this);
    if (ok)
        *font = chosen;
    return ok;
}

void TEnvironment::sbFontClick()
{
    QFont font = m_context.UiFont();
    if (!AskFont(&font))
        return;
    // The font is applied before it is stored, so the running program uses it even when storing
    // fails.
    m_context.SetUiFont(font);
    m_fontName->setText(font.family());
    // The ini write happens first and the registry write always follows; Stored reports success
    // only when both succeed.
    const bool inFile = WriteProfileString(m_context.EnvironmentIni(), QStringLiteral("Font"),
                                           QStringLiteral("Name"), font.family());
    Stored(m_context.Registry().SetDefaultFontName(font.family()) && inFile);
}

void TEnvironment::cbMaxWidthChange(const QString &text)
{
    int width = 0;
    // Text that does not parse is ignored without a message.
    if (text.isEmpty() || !ParseWholeNumber(text, &width))
        return;
    Stored(WriteProfileInteger(m_context.EnvironmentIni(), kEnvironment, QStringLiteral("TexMaxWidth"), width));
}

void TEnvironment::LayerModeClick(int index)
{
    // The layer mode gives no confirmation, only the write error.
    if (!WriteProfileInteger(m_context.EnvironmentIni(), kEnvironment, QStringLiteral("LayerMode"), index))
        m_context.ShowMessage(MessageKind::Error, kWriteFailed);
}

// Confirms a stored setting; a setting that could not be stored is reported as such.
void TEnvironment::Stored(bool ok)
{
    if (ok)
        m_context.ShowMessage(MessageKind::Information, kSettingStored);
    else
        m_context.ShowMessage(MessageKind::Error, kWriteFailed);
}

} // namespace wc
