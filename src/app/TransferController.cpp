#include "app/TransferController.h"

#include "app/DocumentFile.h"
#include "app/EditHistory.h"
#include "app/Editor.h"
#include "app/UserChoices.h"
#include "data/ChannelBinding.h"
#include "link/ui/PortDialog.h"
#include "transfer/ui/TransferWindow.h"

TransferController::TransferController(Editor &editor, AppSettings &settings, const AppPaths &paths,
                                       DocumentFile &document, QWidget *window)
    : Controller(editor, settings, window), m_paths(paths), m_document(document)
{
    readAction = addAction("readAction", Texts::programRead, QKeySequence(Qt::CTRL | Qt::Key_R), &TransferController::read);
    writeAction =
        addAction("writeAction", Texts::programWrite, QKeySequence(Qt::CTRL | Qt::Key_W), &TransferController::write);
    portAction = addAction("portAction", Texts::portChoose, {}, &TransferController::choosePort);
}

void TransferController::reportTransfer(const BiText &result, const QString &argument, const TransferReport &transfer)
{
    QString text = Tr(result, language());
    if (!argument.isNull())
        text = text.arg(argument);
    if (!transfer.notice.isEmpty())
        text += QStringLiteral("; ") + transfer.notice;
    report(text);
}

bool TransferController::transferSetup(TransferSetup *setup)
{
    setup->language = language();
    setup->caption = m_settings.softName;
    setup->device = ResolvePortDevice(QString::number(m_settings.comPortNo), m_settings.portDevices);
    setup->entryString = m_settings.entryString;
    setup->backupFolder = m_settings.backups ? m_paths.backupFolder : QString();
    // The radio's contents are kept on request of the check box alone, also
    // with the automatic backups off.
    setup->radioBackupFolder = m_paths.backupFolder;
    setup->verifyWrite = m_settings.verifyWrite;
    setup->backupRadio = m_settings.backupBeforeWrite;
    if (setup->device.isEmpty()) {
        showMessage(MsgIcon::Exclamation, MsgButtons::Ok,
                    QStringLiteral("Invalid port number: %1").arg(m_settings.comPortNo));
        return false;
    }
    return true;
}

void TransferController::read()
{
    if (!m_document.maybeSave())
        return;
    m_editor.CommitEdits();
    offerFoundPort();
    // The radio's rows go into a copy of the image (rows 0 and 1 are never read
    // from a radio); only a read that completes replaces the image, so a failed
    // or cancelled one leaves the editor exactly as it was.
    RadioData read = m_editor.image();
    TransferSetup setup;
    if (!transferSetup(&setup))
        return;
    const TransferReport transfer = TransferWindow::Run(read, CloneDirection::Read, setup, m_window);
    if (transfer.outcome != TransferOutcome::Completed) {
        reportTransfer(Texts::statusReadStopped, QString(), transfer);
        return;
    }
    m_editor.history()->apply({Tr(Texts::stepRead, Language::Chinese), Tr(Texts::stepRead, Language::English)},
                              [&] { m_editor.showImage(read); });
    // The radio's memory is no file yet: Save asks where it goes.
    m_document.takeFromRadio();
    // A short read brought no channel from the radio: counting the grid's
    // channels would present the file's as the radio's.
    if (transfer.result.shortTransfer)
        reportTransfer(Texts::statusReadShort, QString(), transfer);
    else
        reportTransfer(Texts::statusReadDone, QString::number(m_editor.channelCount()), transfer);
}

void TransferController::write()
{
    m_editor.CommitEdits();
    // A memory without channels (the factory image, an emptied one) would
    // clear every channel of the radio.
    if (StoredChannels(m_editor.image()).isEmpty()
        && showMessage(MsgIcon::Question, MsgButtons::RiskyOkCancel, Tr(Texts::writeEmptyQuestion, language()))
               != MsgResult::Ok)
        return;
    offerFoundPort();
    TransferSetup setup;
    if (!transferSetup(&setup))
        return;
    const TransferReport transfer = TransferWindow::Run(m_editor.image(), CloneDirection::Write, setup, m_window);
    m_settings.verifyWrite = transfer.verifyWrite;
    m_settings.backupBeforeWrite = transfer.backupRadio;
    switch (transfer.outcome) {
    case TransferOutcome::Completed:
        reportTransfer(Texts::statusWriteDone, QString(), transfer);
        break;
    case TransferOutcome::VerifyFailed:
        reportTransfer(Texts::statusVerifyFailed, QString(), transfer);
        break;
    case TransferOutcome::Stopped:
        // Stopped while the radio was being backed up, or before the first
        // data block: the radio holds what it held.
        if (!transfer.result.writeBegun) {
            reportTransfer(Texts::statusNothingWritten, QString(), transfer);
            break;
        }
        showMessage(MsgIcon::Exclamation, MsgButtons::Ok, Tr(Texts::writeIncomplete, language()));
        reportTransfer(Texts::statusWriteStopped, QString(), transfer);
        break;
    case TransferOutcome::Refused:
        reportTransfer(Texts::statusNothingWritten, QString(), transfer);
        break;
    case TransferOutcome::NotStarted:
    case TransferOutcome::PortError:
        reportTransfer(Texts::statusReady, QString(), transfer);   // nothing was sent
        break;
    }
}

void TransferController::choosePort()
{
    PortDialog portDialog(language(), m_settings.comPortNo, m_settings.portDevices,
                          [this] { return m_document.choices().foundPorts(); }, m_window);
    if (portDialog.exec() != QDialog::Accepted)
        return;
    m_settings.comPortNo = portDialog.ComPortNo();
    storePortDevices(portDialog.assignedDevices());
}

void TransferController::storePortDevices(const PortDeviceMap &devices)
{
    if (devices.isEmpty())
        return;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it)
        m_settings.portDevices[it.key()] = it.value();
    // At once, so that fmcps-cli and the next start find the port too.
    QString reason;
    if (!SavePortDevices(devices, m_paths.settingsFile, &reason))
        showMessage(MsgIcon::Exclamation, MsgButtons::Ok, Tr(Texts::settingsNotSaved, language()).arg(reason));
}

void TransferController::offerFoundPort()
{
    const int number = m_settings.comPortNo;
    if (number < FirstPortNumber)
        return;   // no port at all: the transfer window says so
    const PortInfo chosen = DescribePort(number, m_settings.portDevices);
    if (chosen.present)
        return;
    const std::optional<FoundPort> sole = SoleUsbPort(m_document.choices().foundPorts());
    if (!sole)
        return;
    // Declined, the transfer window opens on the chosen port all the same and
    // says what is wrong with it.
    const QString question =
        Tr(Texts::portOffer, language()).arg(number).arg(chosen.device, DescribeFoundPort(*sole));
    if (showMessage(MsgIcon::Question, MsgButtons::OkCancel, question) == MsgResult::Ok)
        storePortDevices({{number, sole->device}});
}
