#pragma once

#include <QLabel>
#include <QString>

class QWidget;

// What assistive technology (Orca over AT-SPI, NVDA) is told beyond what Qt
// says by itself.
namespace Accessibility {

// Installs the program's accessible interfaces, once, after QApplication:
// a drop-down list is named by its label (or its accessible name) and
// gives its item as its value; a LiveStatus is a notification whose text is
// spoken when it changes.
void install();

// Names `widget` for screen readers; an empty description leaves none.
void name(QWidget *widget, const QString &name, const QString &description = QString());

} // namespace Accessibility

// A line of status text whose every new text reaches assistive technology:
// it is exposed as a notification named by its text, and each announce()
// shows it again (Orca speaks a notification that shows, wherever the
// keyboard is) and raises a name change and an alert on it.
class LiveStatus : public QLabel
{
    Q_OBJECT
public:
    explicit LiveStatus(QWidget *parent = nullptr);

    // Shows `text` and announces it (also when it is the text already shown:
    // the same result twice is spoken twice).
    void announce(const QString &text);
};
