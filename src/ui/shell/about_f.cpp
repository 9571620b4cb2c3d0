/*
 * Builds the modal about window and fills a bordered panel with the name, description, version,
 * licence lines and a data folder line. Each text is looked up with TextOr in the "About" language
 * section, with an English default beside it. The constructor fixes every text except the data
 * folder line. For that line it keeps only the format, and showEvent fills it in on each show, so
 * it names the folder current at that moment. OK closes the dialog through accept, and the second
 * button opens Qt's own about box.
 */
#include "shell/about_f.h"

#include "shell/appcontext.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wc {

namespace {

constexpr int kCommonOk = 0; // "Common": the OK button

// Entries of the "About" language section.
enum AboutText {
    TextVersion = 1,
    TextLicence = 2,
    TextNoLicence = 3,
    TextQt = 4,
    TextAboutQt = 5,
    TextDataFolder = 6,
};

// The first line of the licence file of the source tree, taken in when the program was built; empty
// when the tree states no licence.
QString ProgramLicence()
{
#ifdef WARPCRAFT_LICENCE
    // QStringLiteral needs a string literal, so the build must define the macro as one.
    return QStringLiteral(WARPCRAFT_LICENCE);
#else
    return {};
#endif
}

// The labels wrap and are selectable with the mouse, so long texts such as the licence or a folder
// path break over lines and can be copied.
QLabel *InfoLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TAboutForm::TAboutForm(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(context.Title());
    setModal(true);
    const TStringTable texts = context.LoadTexts(QStringLiteral("About"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    m_name = new QLabel(context.Title(), panel);
    m_name->setObjectName(QStringLiteral("lbProductName"));
    QFont heading = m_name->font();
    heading.setBold(true);
    // The heading is 1.3 times the inherited size: for example, 9 pt becomes 11.7 pt.
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    m_name->setFont(heading);
    auto *description = new QLabel(context.SystemDescription(), panel);
    description->setObjectName(QStringLiteral("lbDescription"));
    auto *version
        = InfoLabel(QStringLiteral("lbVersion"),
                    TextOr(texts, TextVersion, "Version %1").arg(QStringLiteral(WARPCRAFT_VERSION)), panel);
    // An empty licence selects the TextNoLicence entry rather than a "Licence: " line with nothing
    // after it.
    const QString licence = ProgramLicence();
    auto *programLicence
        = InfoLabel(QStringLiteral("lbLicence"),
                    licence.isEmpty() ? TextOr(texts, TextNoLicence, "No licence has been stated for this program.")
                                      : TextOr(texts, TextLicence, "Licence: %1").arg(licence),
                    panel);
    auto *qtLicence = InfoLabel(
        QStringLiteral("lbQt"),
        TextOr(texts, TextQt, "Made with Qt %1, used under the GNU Lesser General Public License version 3.")
            .arg(QString::fromLatin1(qVersion())),
        panel);
    // The format is kept with its %1 still open; showEvent fills it each time the window appears.
    m_dataFolderText = TextOr(texts, TextDataFolder, "Data folder: %1");
    m_dataFolder = InfoLabel(QStringLiteral("lbDataFolder"), QString(), panel);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(m_name);
    panelLayout->addWidget(description);
    panelLayout->addSpacing(8);
    panelLayout->addWidget(version);
    panelLayout->addWidget(programLicence);
    panelLayout->addWidget(qtLicence);
    panelLayout->addWidget(m_dataFolder);

    auto *aboutQt = new QPushButton(TextOr(texts, TextAboutQt, "About Qt"), this);
    aboutQt->setObjectName(QStringLiteral("btAboutQt"));
    connect(aboutQt, &QPushButton::clicked, this, [this] { QApplication::aboutQt(); });
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    // The caption comes from entry kCommonOk of the shared "Common" table rather than the "About"
    // section.
    SetCaption(m_ok, context.CommonTexts(), kCommonOk);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    // Stretches on both sides keep the two buttons centred.
    buttons->addStretch();
    buttons->addWidget(aboutQt);
    buttons->addWidget(m_ok);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // Wide enough that the wrapped lines keep their words together.
    setMinimumWidth(440);
    // This runs after every child has been created, so the font reaches all of them.
    context.ApplyUiFont(this);
}

QString TAboutForm::NameLine() const
{
    return m_name->text();
}

void TAboutForm::showEvent(QShowEvent *event)
{
    // toNativeSeparators shows the path with the platform's separator, for example backslashes on
    // Windows.
    m_dataFolder->setText(m_dataFolderText.arg(QDir::toNativeSeparators(m_context.DataFolder())));
    QDialog::showEvent(event);
}

} // namespace wc
