#include "shell/about_f.h"

#include "shell/appcontext.h"
#include "shell/uitext.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wc {

namespace {

constexpr int kCommonOk = 0; // "Common": the OK button

} // namespace

TAboutForm::TAboutForm(AppContext &context, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(context.Title());
    setModal(true);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    m_name = new QLabel(context.Title(), panel);
    m_name->setObjectName(QStringLiteral("lbProductName"));
    QFont heading = m_name->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    m_name->setFont(heading);
    auto *description = new QLabel(context.SystemDescription(), panel);
    description->setObjectName(QStringLiteral("lbDescription"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(m_name);
    panelLayout->addWidget(description);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    SetCaption(m_ok, context.CommonTexts(), kCommonOk);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    context.ApplyUiFont(this);
}

QString TAboutForm::NameLine() const
{
    return m_name->text();
}

} // namespace wc
