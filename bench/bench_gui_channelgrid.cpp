// Channel grid timings: filling all 99 rows from the image, and Delete/Add
// moving up to 99 x 10 cell texts with repainting suspended. Prints the mean
// time per operation and how many times the grid's cells were repainted.
#include "widgets/GridControl.h"
#include "widgets/Twips.h"
#include "channels/ui/ChannelPage.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"
#include "data/RadioData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>

namespace {

// Counts paint events of the grid's cell area.
class PaintCounter : public QObject
{
public:
    // Paint events seen since main last set it to zero; main resets it between the two timed
    // phases.
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every event reach the viewport, so the grid paints as it would
        // without the counter.
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // A platform already set in the environment is kept; otherwise the offscreen one lets the
    // bench run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    RadioData image;
    Bands bands;
    bands.BandLow = {400.0f, 400.0f, 87.5f};
    bands.BandHigh = {480.0f, 480.0f, 108.0f};
    // Channel n gets 400.0125 + n × 0.5 MHz with five decimals: n = 1 gives "400.51250" and n = 99
    // gives "449.51250".
    for (int n = 1; n <= 99; ++n) {
        const int row = MemoryMap::channelRow(n);
        const QString freq = QString::number(400.0125 + n * 0.5, 'f', 5);
        EncodeFreq(image, row, Receive, freq);
        EncodeFreq(image, row, Transmit, freq);
        EncodeTone(image, row, Receive, "88.5", Language::English);
        EncodeTone(image, row, Transmit, "D023N", Language::English);
        image.set(MemoryMap::channelAddress(n) + 13, 0x38);
    }

    ChannelPage page(image, bands);
    page.resize(twips(13605), twips(7780));
    page.SetupChannelGrid();
    page.DisplayTexts();
    page.show();
    // The first show and paint finish here, before the counter is installed, so they are not
    // counted.
    QApplication::processEvents();

    PaintCounter counter;
    page.channelGrid()->viewport()->installEventFilter(&counter);
    const int rounds = 200;

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        page.ShowAllChannels();
        // Processing events inside the timed loop puts the repaint each fill posts into both the
        // time and the count.
        QApplication::processEvents();
    }
    std::printf("ShowAllChannels: %.3f ms per fill, %.2f repaints per fill\n",
                timer.nsecsElapsed() / 1e6 / rounds, double(counter.paints) / rounds);

    counter.paints = 0;
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        // Row 1 is made current each round, so every Delete and Insert pair acts on the same row.
        page.channelGrid()->SetCurrentCell(1, 1);
        page.DeleteChannelRow();
        QApplication::processEvents();
        page.InsertChannelRow();
        QApplication::processEvents();
    }
    std::printf("DeleteChannelRow + InsertChannelRow on row 1: %.3f ms per pair, %.2f repaints per operation\n",
                timer.nsecsElapsed() / 1e6 / rounds, double(counter.paints) / (2 * rounds));
    return 0;
}
