// Channel grid timings: filling all 99 rows from the image, and Delete/Add
// moving up to 99 x 10 cell texts with repainting suspended. Prints the mean
// time per operation and how many times the grid's cells were repainted.
#include "app/AppContext.h"
#include "app/ui/GridControl.h"
#include "app/ui/Twips.h"
#include "channels/ui/ChannelPage.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>

namespace {

// Counts paint events of the grid's cell area.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    AppContext context;
    context.bands.BandLow = {400.0f, 400.0f, 87.5f};
    context.bands.BandHigh = {480.0f, 480.0f, 108.0f};
    for (int n = 1; n <= 99; ++n) {
        const int row = MemoryMap::channelRow(n);
        const QString freq = QString::number(400.0125 + n * 0.5, 'f', 5);
        EncodeFreq(context.radioData, row, Receive, freq);
        EncodeFreq(context.radioData, row, Transmit, freq);
        EncodeTone(context.radioData, row, Receive, "88.5", 0);
        EncodeTone(context.radioData, row, Transmit, "D023N", 0);
        context.radioData.set(MemoryMap::channelAddress(n) + 13, 0x38);
    }

    ChannelPage page(context);
    page.resize(twips(13605), twips(7780));
    page.SetupChannelGrid();
    page.DisplayTexts();
    page.show();
    QApplication::processEvents();

    PaintCounter counter;
    page.grid()->viewport()->installEventFilter(&counter);
    const int rounds = 200;

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        page.ShowAllChannels();
        QApplication::processEvents();
    }
    std::printf("ShowAllChannels: %.3f ms per fill, %.2f repaints per fill\n",
                timer.nsecsElapsed() / 1e6 / rounds, double(counter.paints) / rounds);

    counter.paints = 0;
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        page.grid()->SetCurrentCell(1, 1);
        page.DeleteChannelRow();
        QApplication::processEvents();
        page.InsertChannelRow();
        QApplication::processEvents();
    }
    std::printf("DeleteChannelRow + InsertChannelRow on row 1: %.3f ms per pair, %.2f repaints per operation\n",
                timer.nsecsElapsed() / 1e6 / rounds, double(counter.paints) / (2 * rounds));
    return 0;
}
