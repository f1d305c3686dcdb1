#pragma once

#include "foundation/Language.h"
#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

// The about box: the program's version (major.minor.revision), a rights
// notice and the licence, in the language of `language`. Modal, fixed size, centred on its owner;
// OK and the close box both just close it.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(Language language, QWidget *owner = nullptr);

    QLabel *versionLabel = nullptr;         // "Version" caption
    QLabel *versionNumberLabel = nullptr;   // the version number
    QLabel *rightsLabel = nullptr;          // the rights notice
    QLabel *licenceLabel = nullptr;         // the licence, GPL-3.0-or-later
    QPushButton *okButton = nullptr;        // OK

protected:
    void showEvent(QShowEvent *event) override;
};
