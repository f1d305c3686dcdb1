/*
 * Builds the modal about box. The version label and number, the rights notice and the OK button
 * are placed at fixed positions given in twips and converted by twips(), with texts in the
 * language of langMode. showEvent then centres the box on its owner each time it is shown.
 */
#include "app/ui/FrmAbout.h"

#include "BuildConfig.h"
#include "app/Texts.h"
#include "app/ui/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Year of the rights notice.
constexpr int RightsYear = 2026;
} // namespace

FrmAbout::FrmAbout(uint8_t langMode, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    // The size is fixed, so the labels below must fit these bounds.
    setFixedSize(twips(5145), twips(1725));
    setModal(true);

    setWindowTitle(Tr(Texts::aboutCaption, langMode));

    lblVersion = new QLabel(Tr(Texts::aboutVersion, langMode), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->move(twips(360), twips(240));
    lblVersion->adjustSize();

    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    // The rights label is followed by a full-width colon and the year constant.
    lblDescription->setText(Tr(Texts::aboutRightsLabel, langMode) + QStringLiteral("：")
                            + QString::number(RightsYear));
    // The designed 210 twips are one line of the original's small font; never
    // cut a line of ours.
    lblDescription->setGeometry(twips(360), twips(600), twips(2565),
                                std::max(twips(210), lblDescription->sizeHint().height()));

    // The build's version text sits to the right of the version label, on the same line.
    lblAbout2 = new QLabel(QStringLiteral(FMCPS_VERSION_TEXT), this);
    lblAbout2->setObjectName(QStringLiteral("lblAbout2"));
    lblAbout2->move(twips(1440), twips(240));
    lblAbout2->adjustSize();

    Command1 = new QPushButton(Tr(Texts::aboutOK, langMode), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(3600), twips(1080), twips(1215), twips(375));
    // As the default button, OK is triggered by Enter.
    Command1->setDefault(true);
    // Accepting closes the dialog; the close box closes it as well.
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

// Runs before the base show handling, so the dialog appears already in place. Subtracting the
// dialog's own centre puts its centre on the owner's frame centre; with no owner, Qt's own
// placement is kept.
void FrmAbout::showEvent(QShowEvent *event)
{
    // Centred on the owner.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
