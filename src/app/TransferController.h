#pragma once

#include "app/Controller.h"
#include "foundation/AppSettings.h"
#include "link/PortNames.h"

class DocumentFile;
struct TransferReport;
struct TransferSetup;

// Program > Read and Write and Comm Port > Port: the memory to and from the
// radio through the transfer window, and the choice of the serial port. A Read
// asks about unsaved changes first and is one step of the history; both take
// every pending edit into the image before the transfer window opens.
class TransferController : public Controller
{
    Q_OBJECT

public:
    TransferController(Editor &editor, AppSettings &settings, const AppPaths &paths, DocumentFile &document,
                       QWidget *window);

    QAction *readAction = nullptr;
    QAction *writeAction = nullptr;
    QAction *portAction = nullptr;

private:
    void read();
    void write();
    void choosePort();
    // What the transfer window needs, from the settings: false (with the
    // reason shown) when the chosen port number leads nowhere.
    bool transferSetup(TransferSetup *setup);
    // Before Read and Write: when the chosen Com number leads nowhere and one
    // USB serial port is there, offers to use that one.
    void offerFoundPort();
    // Stores Com numbers given a port in the port dialog or the offer above.
    void storePortDevices(const PortDeviceMap &devices);
    // The result of a transfer in the status bar, with the transfer window's
    // notice (the backup, a write left unverified).
    void reportTransfer(const BiText &result, const QString &argument, const TransferReport &transfer);

    AppPaths m_paths;
    DocumentFile &m_document;
};
