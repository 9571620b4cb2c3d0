/*
 * A read-only window showing one colour: a panel of tag lines, rebuilt for each colour, with a
 * name label and a value label per tag, a swatch, and nine read-only fields for R, G, B, C, M, Y
 * and L*, a*, b*. ShowColor deletes the previous tag labels, makes new ones in the panel's grid,
 * fills the swatch and fields and resizes the window to fit. LineName and LineValue read the
 * labels back by index.
 */
#include "colour/colorinfoview_f.h"

#include "imaging/lmshape.h"
#include "shell/appcontext.h"
#include "shell/uitext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wc {

namespace {

// Entry of the "DTPColorLibrary" section that captions the window.
constexpr int kTextCaption = 14;

// Each value field is read-only, at most 60 pixels wide and named so it can be found by name.
QLineEdit *ValueField(QWidget *parent, const char *name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setMaximumWidth(60);
    return field;
}

} // namespace

TColorInfoViewForm::TColorInfoViewForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_context(context)
{
    setObjectName(QStringLiteral("ColorInfoViewForm"));
    const TStringTable texts = context.LoadTexts(QStringLiteral("DTPColorLibrary"));
    const QString caption = texts.Get(kTextCaption);
    // An empty caption entry falls back to the English title.
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Color Information") : UiText(caption));

    auto *layout = new QVBoxLayout(this);
    m_tagPanel = new QWidget(this);
    m_tagGrid = new QGridLayout(m_tagPanel);
    m_tagGrid->setContentsMargins(0, 0, 0, 0);
    m_tagGrid->setVerticalSpacing(0);
    layout->addWidget(m_tagPanel);

    auto *values = new QHBoxLayout;
    m_shColor = new TLmShape(this);
    m_shColor->setObjectName(QStringLiteral("shColor"));
    m_shColor->setFixedSize(65, 65);
    values->addWidget(m_shColor);
    auto *grid = new QGridLayout;
    m_edR = ValueField(this, "edR");
    m_edG = ValueField(this, "edG");
    m_edB = ValueField(this, "edB");
    m_edC = ValueField(this, "edC");
    m_edM = ValueField(this, "edM");
    m_edY = ValueField(this, "edY");
    m_edL = ValueField(this, "edL");
    m_edLabA = ValueField(this, "edLabA");
    m_edLabB = ValueField(this, "edLabB");
    // Each caption is paired with its field so one loop lays out all nine.
    const struct
    {
        const char *caption;
        QLineEdit *field;
    } fields[] = {
        {"R", m_edR}, {"G", m_edG},  {"B", m_edB},     {"C", m_edC},     {"M", m_edM},
        {"Y", m_edY}, {"L*", m_edL}, {"a*", m_edLabA}, {"b*", m_edLabB},
    };
    // Three pairs to a row: row i / 3, caption in column 2 * (i % 3), field beside it. Example: i
    // = 4 (M) goes in row 1, caption column 2, field column 3.
    for (int i = 0; i < 9; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(fields[i].caption), this), i / 3, 2 * (i % 3));
        grid->addWidget(fields[i].field, i / 3, 2 * (i % 3) + 1);
    }
    values->addLayout(grid);
    layout->addLayout(values);
    context.ApplyUiFont(this);
    // The window starts hidden until the caller shows it.
    hide();
}

void TColorInfoViewForm::ShowColor(const TDtpColor &color, const std::vector<uint8_t> &tags)
{
    // Deleting a widget also takes it out of its layout, so the tag grid holds only the new lines
    // below.
    for (auto &[name, value] : m_lines) {
        delete name;
        delete value;
    }
    m_lines.clear();
    for (size_t i = 0; i < tags.size(); ++i) {
        auto *name = new QLabel(DtpTagDisplayName(tags[i]), m_tagPanel);
        // The value text comes from DtpTagValue using the application's codepage.
        auto *value = new QLabel(DtpTagValue(color, tags[i], m_context.Codepage()), m_tagPanel);
        name->setObjectName(QStringLiteral("lbTagName%1").arg(i));
        value->setObjectName(QStringLiteral("lbTagValue%1").arg(i));
        name->setFixedHeight(20);
        value->setFixedHeight(20);
        m_tagGrid->addWidget(name, int(i), 0);
        m_tagGrid->addWidget(value, int(i), 1);
        m_lines.emplace_back(name, value);
    }
    const RGBQuad &rgb = color.color.rgb;
    m_shColor->SetBrush(QBrush(QColor(rgb.red, rgb.green, rgb.blue)));
    m_edR->setText(QString::number(rgb.red));
    m_edG->setText(QString::number(rgb.green));
    m_edB->setText(QString::number(rgb.blue));
    // C, M and Y are the complements of R, G and B: a red of 200 gives C 55.
    m_edC->setText(QString::number(255 - rgb.red));
    m_edM->setText(QString::number(255 - rgb.green));
    m_edY->setText(QString::number(255 - rgb.blue));
    double l = 0;
    double a = 0;
    double b = 0;
    RGB2Lab(rgb.red, rgb.green, rgb.blue, l, a, b);
    // The L*a*b* values from RGB2Lab are shown with one decimal.
    m_edL->setText(QString::number(l, 'f', 1));
    m_edLabA->setText(QString::number(a, 'f', 1));
    m_edLabB->setText(QString::number(b, 'f', 1));
    // The number of tag lines changes the height, so the window is resized to its contents.
    adjustSize();
}

QString TColorInfoViewForm::LineName(int i) const
{
    // An index out of range gives an empty string.
    return i >= 0 && i < LineCount() ? m_lines[size_t(i)].first->text() : QString();
}

QString TColorInfoViewForm::LineValue(int i) const
{
    return i >= 0 && i < LineCount() ? m_lines[size_t(i)].second->text() : QString();
}

} // namespace wc
