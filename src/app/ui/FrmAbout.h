#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

// The about box: the program's version (major.minor.revision) and a rights
// notice, in the language of `langMode`. Modal, fixed size, centred on its owner;
// OK and the close box both just close it.
class FrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAbout(uint8_t langMode, QWidget *owner = nullptr);

    QLabel *lblVersion = nullptr;
    QLabel *lblAbout2 = nullptr;        // the version number
    QLabel *lblDescription = nullptr;   // the rights notice
    QPushButton *Command1 = nullptr;    // OK

protected:
    void showEvent(QShowEvent *event) override;
};
