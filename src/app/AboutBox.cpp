#include "app/AboutBox.h"

#include "BuildConfig.h"
#include "foundation/Texts.h"
#include "widgets/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Year of the rights notice.
constexpr int RightsYear = 2026;
// Space between the rights notice and the licence line.
constexpr int LineGapTwips = 60;
} // namespace

AboutBox::AboutBox(Language language, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aboutBox"));
    setFixedSize(twips(5145), twips(1725));
    setModal(true);

    setWindowTitle(Tr(Texts::aboutCaption, language));

    versionLabel = new QLabel(Tr(Texts::aboutVersion, language), this);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->move(twips(360), twips(240));
    versionLabel->adjustSize();

    rightsLabel = new QLabel(this);
    rightsLabel->setObjectName(QStringLiteral("rightsLabel"));
    rightsLabel->setText(Tr(Texts::aboutRightsLabel, language) + QStringLiteral("：")
                            + QString::number(RightsYear));
    // The designed 210 twips hold one line of a small system font; Qt's default
    // font is taller, so the label grows rather than cut its line.
    rightsLabel->setGeometry(twips(360), twips(600), twips(2565),
                                std::max(twips(210), rightsLabel->sizeHint().height()));

    // The licence under the rights notice, left of OK; its tooltip says what it grants.
    licenceLabel = new QLabel(Tr(Texts::aboutLicence, language), this);
    licenceLabel->setObjectName(QStringLiteral("licenceLabel"));
    licenceLabel->setToolTip(Tr(Texts::aboutLicenceNote, language));
    licenceLabel->move(twips(360), rightsLabel->geometry().bottom() + 1 + twips(LineGapTwips));
    licenceLabel->adjustSize();

    versionNumberLabel = new QLabel(QStringLiteral(FMCPS_VERSION_TEXT), this);
    versionNumberLabel->setObjectName(QStringLiteral("versionNumberLabel"));
    versionNumberLabel->move(twips(1440), twips(240));
    versionNumberLabel->adjustSize();
    // Screen readers read the version as one line, its label with it.
    const QString versionLine = Tr(Texts::aboutVersion, language).remove(QChar(0xFF1A)).trimmed()
                                + QLatin1Char(' ') + versionNumberLabel->text();
    versionLabel->setAccessibleName(versionLine);
    versionNumberLabel->setAccessibleName(versionLine);

    okButton = new QPushButton(Tr(Texts::aboutOK, language), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(twips(3600), twips(1080), twips(1215), twips(375));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::showEvent(QShowEvent *event)
{
    // Centred on the owner.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
