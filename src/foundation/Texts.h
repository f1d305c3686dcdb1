#pragma once

#include "foundation/Language.h"

#include <QString>
#include <QStringList>

// Every fixed text that exists in two languages, exactly as the program shows it.
struct BiText
{
    const char *zh;
    const char *en;
};

// The text of `t` in a language.
QString Tr(const BiText &t, Language language);

// A text made at run time in both languages (it names a channel, a file...).
struct DualText
{
    QString chinese;
    QString english;

    QString in(Language language) const { return language == Language::Chinese ? chinese : english; }
};

namespace Texts {

// Main window menus and their items.
inline constexpr BiText fileMenu{"文件(&F)", "&File"};
inline constexpr BiText fileNew{"新建(&N)", "&New"};
inline constexpr BiText fileOpen{"打开(&O)", "&Open"};
inline constexpr BiText fileRecent{"最近的文件(&R)", "&Recent Files"};
inline constexpr BiText fileSave{"保存(&S)", "&Save"};
inline constexpr BiText fileSaveAs{"另存为(&A)...", "Save &As"};
inline constexpr BiText fileExit{"退出(&X)", "E&xit"};
inline constexpr BiText programMenu{"编程(&P)", "&Program"};
inline constexpr BiText programRead{"读频(&R)", "&Read"};
inline constexpr BiText programWrite{"写频(&W)", "&Write"};
inline constexpr BiText portMenu{"端口设置(&C)", "&Comm Port"};
inline constexpr BiText portChoose{"端口", "&Port"};
inline constexpr BiText languageMenu{"语言设置(&L)", "&Language"};
inline constexpr BiText languageChinese{"中文", "Chinese"};
inline constexpr BiText languageEnglish{"英语", "English"};
inline constexpr BiText viewMenu{"查看(&V)", "&View"};
inline constexpr BiText viewToolBar{"工具栏", "Tool Bar"};
inline constexpr BiText viewStatusBar{"状态栏", "Status Bar"};
inline constexpr BiText helpMenu{"帮助(&H)", "&Help"};
inline constexpr BiText helpAbout{"关于...", "About..."};
inline constexpr BiText statusReady{"准备", "Ready"};
inline constexpr BiText recentEmpty{"（无）", "(none)"};

// Toolbar tooltips (the captions stay as they are); the tool's shortcut follows
// in brackets. Undo and redo show the step, as the Edit menu does.
inline constexpr BiText tipNew{"新建：载入出厂数据", "New: load the factory data"};
inline constexpr BiText tipOpen{"打开数据文件", "Open a data file"};
inline constexpr BiText tipSave{"保存数据文件", "Save the data file"};
inline constexpr BiText tipUndo{"撤销", "Undo"};
inline constexpr BiText tipRedo{"重做", "Redo"};
inline constexpr BiText tipRead{"从对讲机读频", "Read the radio"};
inline constexpr BiText tipWrite{"写频到对讲机", "Write to the radio"};
inline constexpr BiText tipAbout{"关于本程序", "About this program"};

// The Edit menu and the editing commands.
inline constexpr BiText editMenu{"编辑(&E)", "&Edit"};
inline constexpr BiText editUndo{"撤销(&U)", "&Undo"};
inline constexpr BiText editRedo{"重做(&R)", "&Redo"};
inline constexpr BiText editCut{"剪切(&T)", "Cu&t"};
inline constexpr BiText editCopy{"复制(&C)", "&Copy"};
inline constexpr BiText editPaste{"粘贴(&P)", "&Paste"};
inline constexpr BiText editDeleteChannels{"删除信道(&D)", "&Delete Channels"};
inline constexpr BiText editInsertRow{"插入空行(&I)", "&Insert Empty Row"};
inline constexpr BiText editRemoveRow{"删除行(&M)", "Re&move Row"};
inline constexpr BiText editSelectAll{"全选(&A)", "Select &All"};

// The document: caption, the question before discarding, command results.
inline constexpr BiText untitled{"未命名", "untitled"};
inline constexpr BiText askSaveChanges{"信道或设置已修改。是否保存修改？",
                                       "The channels or settings have changed. Save the changes?"};
inline constexpr BiText writeIncomplete{"写频没有完成。对讲机中的数据可能只写入了一部分，请重新写频。",
                                        "The write did not complete. The radio may now hold a partly written "
                                        "memory: write it again."};
inline constexpr BiText statusSaved{"已保存 %1", "Saved %1"};
inline constexpr BiText statusOpened{"已打开 %1", "Opened %1"};
inline constexpr BiText statusFactoryLoaded{"已载入出厂数据 %1", "Factory data loaded from %1"};
inline constexpr BiText statusReadDone{"读频完成：%1 个信道", "Read complete: %1 channels"};
inline constexpr BiText statusReadStopped{"读频没有完成，未作任何修改", "The read did not complete; nothing changed"};
inline constexpr BiText statusWriteDone{"写频完成", "Write complete"};
inline constexpr BiText statusWriteStopped{"写频没有完成，请重新写频", "The write did not complete: write it again"};
inline constexpr BiText statusVerifyFailed{"写频完成，但校验发现对讲机中的数据与写入的不同",
                                           "Written, but the radio does not hold what was written"};
inline constexpr BiText statusUndone{"撤销：%1", "Undo: %1"};
inline constexpr BiText statusRedone{"重做：%1", "Redo: %1"};
inline constexpr BiText statusCopied{"已复制 %1 个信道", "Copied %1 channels"};
inline constexpr BiText statusNothingToCopy{"所选的行没有信道", "The selected rows hold no channel"};
inline constexpr BiText stepRead{"读频", "Read from the radio"};
inline constexpr BiText stepMemoryMap{"内存映射", "Memory map"};

// Channel grid header row, columns 0..10.
inline constexpr BiText gridHeader[11] = {
    {"信道", "CH"},          {"接收频率", "Rx Freq"}, {"发射频率", "Tx Freq"},
    {"接收亚音", "Decode"},  {"发射亚音", "Encode"},  {"宽窄带", "W/N"},
    {"扫描添加", "Scan Add"}, {"发射功率", "Tx Power"}, {"繁忙锁定", "BCL"},
    {"扰频器", "Scrambler"}, {"信道名称", "CH. Name"},
};
inline constexpr BiText btnDelete{"删除", "Del"};
inline constexpr BiText btnAdd{"添加", "Add"};
inline constexpr BiText tabChannels{"信道编辑", "Channel Edit"};
inline constexpr BiText tabFunctions{"功能设置", "Function Setup"};

// Words in channel grid cells (shown, stored and offered by the drop-downs).
inline constexpr BiText wordWide{"宽", "Wide"};
inline constexpr BiText wordNarrow{"窄", "Narrow"};
inline constexpr BiText wordAdd{"添加", "Add"};
inline constexpr BiText wordDel{"删除", "Del"};
inline constexpr BiText wordHigh{"高", "High"};
inline constexpr BiText wordLow{"低", "Low"};
inline constexpr BiText wordOff{"关", "Off"};
inline constexpr BiText wordCarrier{"载波", "Carrier"};
inline constexpr BiText wordQTDcs{"QTDcs", "QTDcs"};
inline constexpr BiText wordNone{"无", "None"};

// Function settings page. Labels are indexed by the number of their list
// (SettingList, 0..10; number 5 is unused), check boxes by SettingCheck (0..6).
inline constexpr BiText frameCommonSet{"整机功能", "Common Set"};
inline constexpr BiText settingLabel[11] = {
    {"频段", "Band"},
    {"语音提示", "Voice"},
    {"音量级别", "Volume"},
    {"呼吸灯间隔[秒]", "Twinkling Interval[s]"},
    {"背光灯", "Lamp Operation"},
    {"", ""},
    {"扫描模式", "Scan Mode"},
    {"静噪等级", "Squelch Level"},
    {"超时禁发" "[秒]", "TOT" "[s]"},
    {"声控延迟" "[秒]", "VOX Delay" "[s]"},
    {"声控增益", "VOX Gain"},
};
inline constexpr BiText settingCheck[7] = {
    {"键锁开", "Key Lock"},
    {"按键音", "Key Beep"},
    {"呼吸灯", "Breathing lamp"},
    {"省电", "Batt Saver"},
    {"面板PTT", "Panel PTT"},
    {"发射结束提示音", "Roger Tone"},
    {"深度省电", "Deep Batt Saver"},
};

// Transfer window.
inline constexpr BiText cloneStart{"开始(&S)", "&Start"};
inline constexpr BiText cloneCancel{"取消(&C)", "&Cancel"};
inline constexpr BiText cloneCaptionRead{"读频...", "Reading..."};
inline constexpr BiText cloneCaptionWrite{"写频...", "Writing..."};
inline constexpr BiText clonePrefixRead{"读取中：", "Reading:  "};
inline constexpr BiText clonePrefixWrite{"写入中：", "Writing:  "};
inline constexpr BiText cloneDoneRead{"读取完成!", "Reading Complete!"};
inline constexpr BiText cloneDoneWrite{"写入完成!", "Writing Complete!"};
inline constexpr BiText cloneFailed{"联机超时，重试或取消?", "Connect TimeOut!  Retry or Cancel?"};
// Added to the completion message when the radio answered the entry in short
// mode (0x30) and so took part of its memory only.
inline constexpr BiText cloneShortRead{"短传输：电台以模式 0x30 应答，只读取了第 2-13 行。",
                                       "Short transfer: the radio answered in mode 0x30, so only rows 2-13 were read."};
inline constexpr BiText cloneShortWrite{"短传输：电台以模式 0x30 应答，只写入了第 2-8 行。",
                                        "Short transfer: the radio answered in mode 0x30, so only rows 2-8 were"
                                        " written."};
// The line under the buttons: the port, the connection attempts, the radio answering.
inline constexpr BiText clonePort{"端口：%1", "Port: %1"};
inline constexpr BiText cloneConnecting{"正在连接...（第 %1 次，共 %2 次）", "Connecting... (attempt %1 of %2)"};
inline constexpr BiText cloneConnectingOnce{"正在连接...", "Connecting..."};
inline constexpr BiText cloneConnected{"已连接：%1", "Connected: %1"};
// What to check, ahead of the failure question (%1: the device).
inline constexpr BiText cloneNoAnswer{
    "对讲机在 %1 上没有应答。请检查：\n"
    "• 对讲机已开机；\n"
    "• 写频线已插好，对讲机一端和电脑一端都插紧；\n"
    "• 端口选择正确（端口设置 > 端口）；\n"
    "• 对讲机和端口没有被其他程序占用。",
    "The radio does not answer on %1. Check that:\n"
    "• the radio is switched on;\n"
    "• the cable is plugged firmly into the radio and into the computer;\n"
    "• the right port is chosen (Comm Port > Port);\n"
    "• no other program is using the radio or the port."};
inline constexpr BiText cloneBrokeOff{"传输中途中断：对讲机没有按预期应答。请检查写频线和对讲机的电池。",
                                      "The transfer broke off: the radio did not answer as expected. Check the "
                                      "cable and the radio's battery."};
inline constexpr BiText clonePortLost{"端口 %1 在传输中消失（写频线被拔出？）。",
                                      "The port %1 went away during the transfer (the cable unplugged?)."};
// A port that cannot be opened, in words (%1: the device).
inline constexpr BiText portMissing{"端口 %1 不存在：写频线没有插上，或者端口设置指向别的设备（端口设置 > 端口）。",
                                    "The port %1 does not exist: the cable is not plugged in, or the port setting "
                                    "names another device (Comm Port > Port)."};
inline constexpr BiText portForbidden{"没有使用端口 %1 的权限。",
                                      "You have no permission to use the port %1."};
inline constexpr BiText portForbiddenFix{"把用户加入 \"dialout\" 组（sudo usermod -aG dialout $USER），然后重新登录。",
                                         "Add your user to the \"dialout\" group (sudo usermod -aG dialout $USER) "
                                         "and log in again."};
inline constexpr BiText portBusy{"端口 %1 正被其他程序使用（终端、其他写频软件等）。关闭该程序后再试。",
                                 "The port %1 is in use by another program (a terminal, another programming "
                                 "tool...). Close it and try again."};
inline constexpr BiText portNotSerial{"%1 不是串口：请在端口设置中选择写频线的串口（端口设置 > 端口）。",
                                      "%1 is not a serial port: choose the cable's port (Comm Port > Port)."};
inline constexpr BiText portCannotOpen{"端口 %1 无法打开。", "The port %1 cannot be opened."};
inline constexpr BiText portNoneGiven{"没有指定串口。", "No serial port was given."};
// The same in one line for the command-line tool, with the system's own words
// (%1: the device, %2: the system's text or what the path is).
inline constexpr BiText portLine{"%1：%2", "%1: %2"};
inline constexpr BiText portLineForbiddenFix{"。要使用串口，请把用户加入 \"dialout\" 组（sudo usermod -aG dialout $USER），然后重新登录。",
                                             ". To use serial ports, add your user to the \"dialout\" group"
                                             " (sudo usermod -aG dialout $USER) and log in again."};
inline constexpr BiText portLineBusy{"%1：端口正被其他程序使用；关闭该程序后再试。",
                                     "%1: the port is in use by another program; close it and try again."};
inline constexpr BiText portLineNotSerial{"%1 不是串口（而是 %2）。", "%1 is not a serial port (it is %2)."};

// Backups, verify after writing and the comparison of two memories.
inline constexpr BiText fileBackups{"备份(&B)...", "&Backups..."};
inline constexpr BiText fileCompare{"比较(&M)...", "Co&mpare with..."};
inline constexpr BiText verifyBox{"写入后校验", "Verify after writing"};
inline constexpr BiText verifyCaption{"校验...", "Verifying..."};
inline constexpr BiText verifyPrefix{"校验中：", "Verifying:  "};
inline constexpr BiText verifyPassed{"校验通过：电台中的数据与写入的一致", "Verified: the radio holds what was written"};
inline constexpr BiText verifyFailed{"校验失败：电台中的数据与写入的不同", "Verify failed: the radio does not hold what was written"};
inline constexpr BiText verifyMore{"……另有 %1 处不同", "... and %1 more"};
inline constexpr BiText verifyNotDone{"已写入，但未校验", "Written, but not verified"};
inline constexpr BiText backupSaved{"已备份：%1", "Backup saved: %1"};
inline constexpr BiText backupNotSaved{"备份未能保存：%1", "Backup not saved: %1"};
inline constexpr BiText backupsCaption{"备份", "Backups"};
inline constexpr BiText backupsFolder{"备份文件夹：%1", "Backup folder: %1"};
inline constexpr BiText backupsHeader[4] = {
    {"日期时间", "Date and time"}, {"读/写", "Read or write"}, {"信道数", "Channels"}, {"频段", "Band"},
};
inline constexpr BiText backupRead{"读取", "read"};
inline constexpr BiText backupWrite{"写入", "write"};
inline constexpr BiText backupsOpen{"打开(&O)", "&Open"};
inline constexpr BiText backupsOpenFolder{"打开文件夹(&F)", "Open &Folder"};
inline constexpr BiText backupsClose{"关闭(&C)", "&Close"};
inline constexpr BiText backupsNone{"还没有备份。", "No backups yet."};
inline constexpr BiText compareCaption{"比较：%1", "Compare with %1"};
inline constexpr BiText compareSame{"两份数据相同。", "The two memories are the same."};
inline constexpr BiText compareCount{"不同之处：%1", "Differences: %1"};
inline constexpr BiText compareClose{"关闭(&C)", "&Close"};
// One difference: "<what>: <the two values>".
inline constexpr BiText diffLine{"%1：%2", "%1: %2"};
inline constexpr BiText diffChannel{"信道 %1", "channel %1"};
inline constexpr BiText diffChannelField{"信道 %1 %2", "channel %1 %2"};
inline constexpr BiText diffAddress{"地址 0x%1", "address 0x%1"};
inline constexpr BiText diffEmpty{"（空）", "(empty)"};
inline constexpr BiText diffOn{"开", "on"};
inline constexpr BiText diffOff{"关", "off"};
// The two values of a difference, by what is compared with what.
inline constexpr BiText sidesDiff{"%1 -> %2", "%1 -> %2"};
inline constexpr BiText sidesVerify{"写入 %1，电台为 %2", "wrote %1, radio has %2"};
inline constexpr BiText sidesFileRadio{"文件为 %1，电台为 %2", "file has %1, radio has %2"};
inline constexpr BiText sidesCompare{"当前为 %1，文件为 %2", "now %1, file has %2"};

// Channel lists (CSV) imported into and exported from the window. The file
// types are offered by the file dialogs; the export's type picks its layout.
inline constexpr BiText fileImportChannels{"导入信道(&I)...", "&Import channels..."};
inline constexpr BiText fileExportChannels{"导出信道(&E)...", "&Export channels..."};
inline constexpr BiText importCaption{"导入信道", "Import Channels"};
inline constexpr BiText exportCaption{"导出信道", "Export Channels"};
inline constexpr BiText filterFmcpsChannels{"fmcps 信道表 (*.csv)", "fmcps channels (*.csv)"};
inline constexpr BiText filterSharedChannels{"通用信道表，CHIRP 列 (*.csv)", "Shared channel list, CHIRP columns (*.csv)"};
inline constexpr BiText filterChannelLists{"信道表 (*.csv)", "Channel lists (*.csv)"};
inline constexpr BiText filterAllFiles{"所有文件 (*)", "All files (*)"};
inline constexpr BiText stepImport{"导入 %1", "Import %1"};
inline constexpr BiText statusImported{"已从 %1 导入 %2 个信道", "Imported %2 channels from %1"};
inline constexpr BiText statusImportSkipped{"已从 %1 导入 %2 个信道，跳过 %3 行", "Imported %2 channels from %1; %3 rows skipped"};
inline constexpr BiText statusExported{"已导出 %2 个信道到 %1", "Exported %2 channels to %1"};
inline constexpr BiText statusExportLeftOut{"已导出 %2 个信道到 %1，%3 个信道未导出",
                                            "Exported %2 channels to %1; %3 channels left out"};
inline constexpr BiText importReportNotes{"以下各行未导入，或文件中的内容无法存入对讲机：",
                                          "These rows were not imported, or the file holds what the radio cannot store:"};
inline constexpr BiText exportReportNotes{"此格式无法完整保存以下内容：", "This layout cannot carry all of the following:"};
inline constexpr BiText exportLockoutLost{"%1 个信道的繁忙锁定无法保存在此格式中",
                                          "The busy-channel lockout of %1 channels is not carried by this layout"};
inline constexpr BiText reportOK{"确定", "OK"};

// Tone picker: how to choose, and its buttons.
inline constexpr BiText toneHint{"单击亚音两次即选定，或用方向键标记后按回车。",
                                 "Click a tone twice, or mark it with the arrow keys and press Enter."};
inline constexpr BiText toneOK{"确定", "OK"};
inline constexpr BiText toneCancel{"取消", "Cancel"};

// Channel plans (Edit > Insert Channel Plan...).
inline constexpr BiText editInsertPlan{"插入信道规划(&L)...", "Insert Channel P&lan..."};
inline constexpr BiText planCaption{"插入信道规划", "Insert Channel Plan"};
inline constexpr BiText stepInsertPlan{"插入信道规划 %1", "Insert channel plan %1"};
inline constexpr BiText statusPlanInserted{"信道规划 %1：已插入 %2 个信道（第 %3 行）",
                                           "Channel plan %1: %2 channels inserted (rows %3)"};
inline constexpr BiText planAskPartial{"%1\n只插入能放下的 %2 个信道吗？", "%1\nInsert the %2 channels that fit?"};
inline constexpr BiText planReportNotes{"以下信道未插入：", "These channels were not inserted:"};

// Port dialog.
inline constexpr BiText portCaption{"端口选择", "Port Select"};
inline constexpr BiText portOK{"确定(&O)", "&OK"};
inline constexpr BiText portCancel{"取消(&C)", "&Cancel"};
// Each Com number with the device it opens (%1 the number, %2 the device).
inline constexpr BiText portPresent{"Com %1 — %2（存在）", "Com %1 — %2 (present)"};
inline constexpr BiText portAbsent{"Com %1 — %2（不存在）", "Com %1 — %2 (not present)"};
inline constexpr BiText portFound{"本机的串口（选中一个并按“用于”分配给所选的 Com）：",
                                  "Serial ports on this computer (pick one and Use it for the chosen Com):"};
inline constexpr BiText portFoundHeader[4] = {
    {"端口", "Port"}, {"说明", "Description"}, {"制造商", "Manufacturer"}, {"USB 厂商:产品", "USB vendor:product"},
};
inline constexpr BiText portNoneFound{"（没有找到串口：插上写频线后按“刷新”）",
                                      "(no serial port found: plug in the cable and press Refresh)"};
inline constexpr BiText portUse{"用于 Com %1(&U)", "&Use for Com %1"};
inline constexpr BiText portRefresh{"刷新(&R)", "&Refresh"};
// Read and Write, when the chosen Com number leads nowhere and one USB port is there.
inline constexpr BiText portOffer{"Com %1（%2）不存在。\n本机只有一个 USB 串口：%3\n\n把它用作 Com %1 吗？",
                                  "Com %1 (%2) is not present.\nThere is one USB serial port on this computer: "
                                  "%3\n\nUse it as Com %1?"};

// About box.
inline constexpr BiText aboutCaption{"关于", "About"};
inline constexpr BiText aboutVersion{"版本    ：", "Version  ："};
inline constexpr BiText aboutRightsLabel{"版权", "Copyright"};
inline constexpr BiText aboutOK{"确定", "OK"};

// Shutdown: the settings file could not be written (%1: the file and the reason).
inline constexpr BiText settingsNotSaved{"设置未能保存。\n%1", "The settings could not be saved.\n%1"};

} // namespace Texts

// Items of the settings page's list number `list` (SettingList 1..10, not 0
// and 5) in the given language, index i = stored value i.
QStringList SettingListItems(int list, Language language);

// The band list's three entries, the same in both languages.
QStringList BandListItems();
