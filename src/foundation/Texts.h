/*
 * Holds every fixed text of the program as a BiText, a pair of Chinese and English string
 * literals, grouped in namespace Texts by the part of the window that shows it. DualText carries
 * the same pair for text that is built at run time. Tr hands both halves of a BiText, with the
 * wanted language, to PickText, and DualText::in picks a half itself, so a language is chosen only
 * at the moment a text is shown. Several constants are arrays whose index is a grid column, a
 * settings list or check-box number, or a tone kind, so their order is part of what they mean.
 * Texts holding %1, %2 or %3 are templates that QString::arg fills, and SettingListItems and
 * BandListItems build the drop-down entries that belong with the settings labels.
 */
#pragma once

#include "foundation/Language.h"

#include <QString>
#include <QStringList>

// Every fixed text that exists in two languages, exactly as the program shows it.
struct BiText
{
    // Each constant below points this at a string literal, which lives for the whole run, so a
    // BiText owns nothing, can be constexpr, and is copied as two plain pointers.
    const char *zh;
    // An '&' in either half marks the letter after it as the keyboard mnemonic wherever Qt shows
    // the text on a menu or button. Chinese characters offer no Latin letter to underline, so the
    // Chinese halves add a suffix such as "(&F)" that carries the same letter as the English half.
    const char *en;
};

// The text of `t` in a language.
QString Tr(const BiText &t, Language language);

// A text made at run time in both languages (it names a channel, a file...).
struct DualText
{
    // Both halves are complete strings, with the variable part (a channel, a file) already filled
    // in, so in() can return either one without building the text again.
    QString chinese;
    QString english;

    // Every Language value except Chinese gets the English half. The QString is returned by value.
    QString in(Language language) const { return language == Language::Chinese ? chinese : english; }
};

namespace Texts {

// Main window menus and their items.
inline constexpr BiText fileMenu{"文件(&F)", "&File"};
// Each menu item repeats its letter in both halves: "(&N)" after the Chinese and "&N" inside the
// English. This lets Alt with that letter, or the letter alone inside an open menu, reach the same
// item whichever language is shown.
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
// The Chinese half uses full-width parentheses （） and the English half ASCII ones. Bracketed texts
// throughout this namespace keep that pairing, for example untitledFromRadio and recoveryDocument.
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
// Across the edit* texts in this namespace, each of the letters U, R, T, C, P, D, I, M, A, V, W,
// O, E, B, L, F, N, S and H is used once as a mnemonic. A new edit item needs a letter outside
// this set, in both halves.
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
inline constexpr BiText untitledFromRadio{"未命名（从对讲机读取）", "untitled (read from radio)"};
// A plain question with no %-marker, so it is shown as it stands and needs no arg call.
inline constexpr BiText askSaveChanges{"信道或设置已修改。是否保存修改？",
                                       "The channels or settings have changed. Save the changes?"};
// English splits this literal across two lines. Adjacent string literals are joined at compile
// time into one, so the break leaves no gap or newline in the text.
inline constexpr BiText writeIncomplete{"写频没有完成。对讲机中的数据可能只写入了一部分，请重新写频。",
                                        "The write did not complete. The radio may now hold a partly written "
                                        "memory: write it again."};
// %1 is filled by QString::arg. Here both halves put it last, so arg("radio.dat") gives "Saved
// radio.dat".
inline constexpr BiText statusSaved{"已保存 %1", "Saved %1"};
inline constexpr BiText statusOpened{"已打开 %1", "Opened %1"};
inline constexpr BiText statusFactoryLoaded{"已载入出厂数据 %1", "Factory data loaded from %1"};
// %1 is the channel count. For example, arg(42) gives "Read complete: 42 channels", and the
// Chinese half places the same number before its measure word.
inline constexpr BiText statusReadDone{"读频完成：%1 个信道", "Read complete: %1 channels"};
inline constexpr BiText statusReadStopped{"读频没有完成，未作任何修改", "The read did not complete; nothing changed"};
inline constexpr BiText statusWriteDone{"写频完成", "Write complete"};
inline constexpr BiText statusWriteStopped{"写频没有完成，请重新写频", "The write did not complete: write it again"};
inline constexpr BiText statusNothingWritten{"没有写入任何数据", "Nothing was written"};
// A short read (the radio answered in mode 0x30) brings rows 2-13 only: the
// channels shown are still the ones from before.
inline constexpr BiText statusReadShort{"读频完成（短传输）：只从对讲机读取了第 2-13 行，信道和其余数据仍是原来的",
                                        "Read complete (short transfer): only rows 2-13 came from the radio; the "
                                        "channels and the rest are as before"};
inline constexpr BiText statusVerifyFailed{"写频完成，但校验发现对讲机中的数据与写入的不同",
                                           "Written, but the radio does not hold what was written"};
// %1 is the name of the step that was undone. Its redo twin on the next line takes the same
// argument.
inline constexpr BiText statusUndone{"撤销：%1", "Undo: %1"};
inline constexpr BiText statusRedone{"重做：%1", "Redo: %1"};
inline constexpr BiText statusCopied{"已复制 %1 个信道", "Copied %1 channels"};
inline constexpr BiText statusNoChannelSelected{"所选的行没有信道", "The selected rows hold no channel"};
// Moving and sorting channels, the repeater and tone helpers, find.
inline constexpr BiText editMoveUp{"上移(&V)", "Mo&ve Up"};
inline constexpr BiText editMoveDown{"下移(&W)", "Move Do&wn"};
inline constexpr BiText editSort{"按接收频率排序(&O)", "S&ort Channels by Receive Frequency"};
inline constexpr BiText editTransmitOffset{"设置发射差频(&E)...", "Set Transmit Offs&et..."};
inline constexpr BiText editSameTone{"收发亚音相同(&B)", "Same Tone &Both Ways"};
inline constexpr BiText editClearTones{"清除亚音(&L)", "C&lear Tones"};
inline constexpr BiText editFind{"查找(&F)...", "&Find..."};
inline constexpr BiText editFindNext{"查找下一个(&N)", "Find &Next"};
inline constexpr BiText editFindPrevious{"查找上一个(&S)", "Find Previou&s"};
inline constexpr BiText findPlaceholder{"查找频率或亚音 (Ctrl+F)", "Find frequency or tone (Ctrl+F)"};
inline constexpr BiText findTip{"输入频率的开头几位或亚音；Enter 或 F3 查找下一个，Shift+F3 查找上一个，Esc 回到表格",
                                "The first digits of a frequency, or a tone; Enter or F3 finds the next, Shift+F3 the "
                                "previous, Escape goes back to the grid"};
// %1 is the number of channels put in order. When nothing needs to move, statusInOrder on the next
// line takes no argument at all.
inline constexpr BiText statusSorted{"已按接收频率排列 %1 个信道", "Sorted %1 channels by receive frequency"};
inline constexpr BiText statusInOrder{"信道已按接收频率排列", "The channels are in order already"};
inline constexpr BiText statusNothingMoved{"所选的行已在表格边缘", "The selected rows are at the edge already"};
inline constexpr BiText statusChannelsChanged{"已修改 %1 个信道", "%1 channels changed"};
// This text takes two counts. For example, arg(5).arg(2) gives "5 channels changed; 2 transmit
// frequencies were outside the band and are held at its edge". The first arg fills %1 and the
// second fills %2, in both halves.
inline constexpr BiText statusHeldAtEdge{"已修改 %1 个信道，其中 %2 个发射频率超出频段，已设为频段边缘",
                                         "%1 channels changed; %2 transmit frequencies were outside the band and "
                                         "are held at its edge"};
// %1 and %2 are filled in that order. The Chinese half uses a full-width colon.
inline constexpr BiText statusFound{"信道 %1：%2", "Channel %1: %2"};
// The Chinese half quotes %1 with curly quotation marks, and the English half uses ASCII quotes
// escaped inside the literal. A find text that itself holds a quote is inserted unchanged.
inline constexpr BiText statusNotFound{"没有找到“%1”", "No channel holds \"%1\""};
inline constexpr BiText statusFindWhat{"请在查找框中输入频率或亚音", "Type a frequency or tone into the find box"};
// The transmit offset dialog.
inline constexpr BiText offsetCaption{"设置发射差频", "Set Transmit Offset"};
inline constexpr BiText offsetSimplex{"单工：发射频率 = 接收频率(&S)", "&Simplex: transmit on the receive frequency"};
// The mnemonic sits at the end of the Chinese half and at the start of the English half. Both
// halves still name P, so the choice works the same in either language.
inline constexpr BiText offsetPlus{"正差频：发射频率 = 接收频率 + 差频(&P)", "&Plus: transmit above, receive + offset"};
// Both halves use the Unicode minus sign (−), not an ASCII hyphen, in "receive − offset".
// Replacing it with a hyphen would change how the formula reads.
inline constexpr BiText offsetMinus{"负差频：发射频率 = 接收频率 − 差频(&M)", "&Minus: transmit below, receive − offset"};
inline constexpr BiText offsetAmount{"差频 (MHz)(&O)：", "&Offset (MHz):"};
inline constexpr BiText offsetChannels{"所选信道：%1 个", "Selected channels: %1"};
inline constexpr BiText stepRead{"读频", "Read from the radio"};
inline constexpr BiText stepMemoryMap{"内存映射", "Memory map"};

// Channel grid header row, columns 0..10.
inline constexpr BiText gridHeader[11] = {
    {"信道", "CH"},          {"接收频率", "Rx Freq"}, {"发射频率", "Tx Freq"},
    {"接收亚音", "Decode"},  {"发射亚音", "Encode"},  {"宽窄带", "W/N"},
    {"扫描添加", "Scan Add"}, {"发射功率", "Tx Power"}, {"繁忙锁定", "BCL"},
    {"扰频器", "Scrambler"}, {"信道名称", "CH. Name"},
};
// Holds the same words as wordDel and wordAdd but is a separate constant, so a button caption can
// be edited without touching the words kept in grid cells.
inline constexpr BiText btnDelete{"删除", "Del"};
inline constexpr BiText btnAdd{"添加", "Add"};
inline constexpr BiText tabChannels{"信道编辑", "Channel Edit"};
inline constexpr BiText tabFunctions{"功能设置", "Function Setup"};

// Words in channel grid cells (shown, stored and offered by the drop-downs).
inline constexpr BiText wordWide{"宽", "Wide"};
// The comment above says grid cells store these words. Editing one of them therefore changes more
// than a label, because the word a cell holds would no longer match the new text.
inline constexpr BiText wordNarrow{"窄", "Narrow"};
inline constexpr BiText wordAdd{"添加", "Add"};
inline constexpr BiText wordDel{"删除", "Del"};
inline constexpr BiText wordHigh{"高", "High"};
inline constexpr BiText wordLow{"低", "Low"};
inline constexpr BiText wordOff{"关", "Off"};
inline constexpr BiText wordCarrier{"载波", "Carrier"};
// This is the same in both languages, so a cell holding it reads alike whichever language is
// shown.
inline constexpr BiText wordQTDcs{"QTDcs", "QTDcs"};
inline constexpr BiText wordNone{"无", "None"};

// Function settings page. Labels are indexed by the number of their list
// (SettingList, 0..10; number 5 is unused), check boxes by SettingCheck (0..6).
inline constexpr BiText frameCommonSet{"整机功能", "Common Set"};
// Index i pairs with SettingListItems(i). Label 0, the band, gets its entries from BandListItems
// instead, because SettingListItems(0) falls to the default branch and returns an empty list. For
// label 8, the items are "Off" followed by numbers(1, 9, 30), which is 30, 60 … 270, so stored
// value 3 shows 90. The empty pair at index 5 keeps each later label at its list number. With
// fewer than 11 initializers, the missing entries would be zero-initialized, leaving null
// pointers.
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
// The band list: where the band comes from, and the channels a band keeps out
// of the grid (%1: how many, %2: the band).
inline constexpr BiText bandTip{"频段是对讲机本身的：读频时从对讲机读出，写频不会改变它。"
                                "这里选择的频段决定信道表显示哪些信道、接受哪些频率。",
                                "The band is the radio's own: a Read takes it from the radio, and a Write never "
                                "changes it. The band chosen here decides which channels the grid shows and which "
                                "frequencies it accepts."};
// The halves place the markers in different orders: Chinese has %1 first, English has %2 first.
// arg fills markers by number, not by position, so the caller always passes the count and then the
// band. For example, arg(3).arg("136-174MHz") works in both languages.
inline constexpr BiText bandHidesChannels{"有 %1 个信道不在 %2 内：它们仍保存在内存中，但在信道表中隐藏，所在行显示为空"
                                          "（在这些行输入的新信道会替换隐藏的信道）。",
                                          "Channels outside %2: %1. They are kept in the memory but hidden: their "
                                          "rows show empty (a channel typed into such a row replaces the hidden one)."};
// As above, %1 is a count and %2 the band. English again names the band first, which numbering,
// not position, keeps correct.
inline constexpr BiText bandCutsTransmit{"有 %1 个信道的发射频率不在 %2 内：发射频率显示为空，下次保存或写频时将被清除。",
                                         "Channels transmitting outside %2: %1. Their Tx Freq shows empty and is "
                                         "cleared when the memory is next saved or written."};
// Index i is SettingCheck number i. settingCheckTip further down must keep the same seven entries
// in the same order, or a box would show another box's tooltip.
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
// Same letter C as portCancel and compareClose. These sit in different windows, so their mnemonics
// never meet.
inline constexpr BiText cloneCancel{"取消(&C)", "&Cancel"};
inline constexpr BiText cloneCaptionRead{"读频...", "Reading..."};
inline constexpr BiText cloneCaptionWrite{"写频...", "Writing..."};
inline constexpr BiText clonePrefixRead{"读取中：", "Reading:  "};
inline constexpr BiText clonePrefixWrite{"写入中：", "Writing:  "};
inline constexpr BiText cloneDoneRead{"读取完成!", "Reading Complete!"};
inline constexpr BiText cloneDoneWrite{"写入完成!", "Writing Complete!"};
// The comment on the next constant says this is the question after a time-out at the entry string.
// Any other failure gets cloneRetryOrCancel, which lacks the time-out words.
inline constexpr BiText cloneFailed{"联机超时，重试或取消?", "Connect TimeOut!  Retry or Cancel?"};
// The question after any other failure than a time-out at the entry string.
inline constexpr BiText cloneRetryOrCancel{"重试或取消?", "Retry or Cancel?"};
// Added to the completion message when the radio answered the entry in short
// mode (0x30) and so took part of its memory only.
inline constexpr BiText cloneShortRead{"短传输：对讲机以模式 0x30 应答，只读取了第 2-13 行。",
                                       "Short transfer: the radio answered in mode 0x30, so only rows 2-13 were read."};
// A short write sends rows 2-8, while a short read (cloneShortRead just above) brings rows 2-13.
// The two texts are deliberately not the same range.
inline constexpr BiText cloneShortWrite{"短传输：对讲机以模式 0x30 应答，只写入了第 2-8 行。",
                                        "Short transfer: the radio answered in mode 0x30, so only rows 2-8 were"
                                        " written."};
// The line under the buttons: the port, the connection attempts, the radio answering.
inline constexpr BiText clonePort{"端口：%1", "Port: %1"};
// %1 is the attempt and %2 the total. For example, arg(2).arg(5) gives "Connecting... (attempt 2
// of 5)". cloneConnectingOnce on the next line carries no numbers at all.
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
// What went wrong, ahead of the failure question, by how the transfer failed.
inline constexpr BiText cloneStoppedAnswering{"对讲机在传输中途停止了应答。请检查写频线和对讲机的电池。",
                                              "The radio stopped answering in the middle of the transfer. Check the "
                                              "cable and the radio's battery."};
// %1 is the port. "EntryString" and "Radio.INI" appear literally in both halves, as the names of a
// key and a file, and are not translated.
inline constexpr BiText cloneWrongEntryReply{
    "%1 上的对讲机对联机字符串的应答不正确：它可能是别的型号，或者联机字符串不是这台对讲机的（Radio.INI 中的 EntryString）。",
    "The radio on %1 answered the entry string wrongly: it may be another model, or the entry string is not this "
    "radio's (EntryString in Radio.INI)."};
inline constexpr BiText cloneWrongReply{"对讲机在传输中途的应答不正确。请检查写频线，然后重试。",
                                        "The radio answered wrongly in the middle of the transfer. Check the cable, "
                                        "then try again."};
inline constexpr BiText cloneIncompleteReply{"对讲机的应答不完整。请检查写频线和对讲机的电池。",
                                             "The radio's reply came incomplete. Check the cable and the radio's "
                                             "battery."};
// %1 is the port. The Chinese half places it inside full-width parentheses, and the English half
// inside ASCII ones.
inline constexpr BiText clonePortLost{"对讲机或写频线在传输中断开了（端口 %1）。",
                                      "The radio or the cable went away during the transfer (port %1)."};
inline constexpr BiText cloneWriteRefused{"端口 %1 拒绝发送数据。", "The port %1 refused to send the data."};
// Before a failure of the read that backs up the radio ahead of a write.
inline constexpr BiText radioBackupFailed{"未能备份对讲机的内容，因此还没有写入任何数据。",
                                          "The radio's contents could not be backed up, so nothing has been "
                                          "written yet."};
// A port that cannot be opened, in words (%1: the device).
inline constexpr BiText portMissing{"端口 %1 不存在：写频线没有插上，或者端口设置指向别的设备（端口设置 > 端口）。",
                                    "The port %1 does not exist: the cable is not plugged in, or the port setting "
                                    "names another device (Comm Port > Port)."};
// %1 is the device. portForbiddenFix on the next line is a separate text, so it can be shown below
// this one or left out.
inline constexpr BiText portForbidden{"没有使用端口 %1 的权限。",
                                      "You have no permission to use the port %1."};
// The shell command is identical in both halves. It holds no %-marker, so arg never touches it,
// and "$USER" reaches the user as written for their shell to expand.
inline constexpr BiText portForbiddenFix{"把用户加入 \"dialout\" 组（sudo usermod -aG dialout $USER），然后重新登录。",
                                         "Add your user to the \"dialout\" group (sudo usermod -aG dialout $USER) "
                                         "and log in again."};
inline constexpr BiText portBusy{"端口 %1 正被其他程序使用（终端、其他写频软件等）。关闭该程序后再试。",
                                 "The port %1 is in use by another program (a terminal, another programming "
                                 "tool...). Close it and try again."};
inline constexpr BiText portNotSerial{"%1 不是串口：请在端口设置中选择写频线的串口（端口设置 > 端口）。",
                                      "%1 is not a serial port: choose the cable's port (Comm Port > Port)."};
inline constexpr BiText portCannotOpen{"端口 %1 无法打开。", "The port %1 cannot be opened."};
// This takes no device, because there is none to name. It is the only port text in this group
// without %1.
inline constexpr BiText portNoneGiven{"没有指定串口。", "No serial port was given."};
inline constexpr BiText portTooLong{"端口路径 %1 超出了系统对串口路径长度的限制：请选择写频线的串口（端口设置 > 端口）。",
                                    "The port path %1 is longer than the system allows for a serial port: choose "
                                    "the cable's port (Comm Port > Port)."};
// The same in one line for the command-line tool, with the system's own words
// (%1: the device, %2: the system's text or what the path is).
inline constexpr BiText portLine{"%1：%2", "%1: %2"};
// This text has no marker and starts with a sentence end ("。" or ". ") instead of a capital
// letter. Its shape fits appending it straight after a portLine whose %2 lacks a closing stop.
inline constexpr BiText portLineForbiddenFix{"。要使用串口，请把用户加入 \"dialout\" 组（sudo usermod -aG dialout $USER），然后重新登录。",
                                             ". To use serial ports, add your user to the \"dialout\" group"
                                             " (sudo usermod -aG dialout $USER) and log in again."};
inline constexpr BiText portLineBusy{"%1：端口正被其他程序使用；关闭该程序后再试。",
                                     "%1: the port is in use by another program; close it and try again."};
// %2 says what stands at the path. With PathKindText's "a folder", for example,
// arg("/dev/x").arg("a folder") gives "/dev/x is not a serial port (it is a folder)."
inline constexpr BiText portLineNotSerial{"%1 不是串口（而是 %2）。", "%1 is not a serial port (it is %2)."};
inline constexpr BiText portLineTooLong{"%1：路径超出了系统对串口路径长度的限制。",
                                        "%1: the path is longer than the system allows for a serial port."};

// Backups, verify after writing and the comparison of two memories.
inline constexpr BiText fileBackups{"备份(&B)...", "&Backups..."};
// The English half ends in "..." because the command asks for a file; its mnemonic is m, the
// letter after "Co".
inline constexpr BiText fileCompare{"比较(&M)...", "Co&mpare with..."};
inline constexpr BiText verifyBox{"写入后校验", "Verify after writing"};
inline constexpr BiText verifyCaption{"校验...", "Verifying..."};
inline constexpr BiText verifyPrefix{"校验中：", "Verifying:  "};
inline constexpr BiText verifyPassed{"校验通过：对讲机中的数据与写入的一致", "Verified: the radio holds what was written"};
inline constexpr BiText verifyFailed{"校验失败：对讲机中的数据与写入的不同", "Verify failed: the radio does not hold what was written"};
// %1 is the number of differences not listed. The Chinese half opens with the two-character
// ellipsis "……", and the English half with three dots.
inline constexpr BiText verifyMore{"……另有 %1 处不同", "... and %1 more"};
inline constexpr BiText verifyNotDone{"已写入，但未校验", "Written, but not verified"};
inline constexpr BiText verifyWriteAgain{"按“重试”再写入一次。", "Retry writes the memory again."};
// A verify read in short mode (0x30) brings rows 2-13 only (%1: the rows written and not read back).
inline constexpr BiText verifyNotReadBack{"未校验：第 %1 行没有读回（对讲机以短模式 0x30 应答了校验读取）。",
                                          "Not verified: rows %1 were not read back (the radio answered the verify "
                                          "read in short mode, 0x30)."};
// %1 is a single string naming the rows, not a number. The caller builds the whole row list before
// arg.
inline constexpr BiText verifyPartNotDone{"已写入，但第 %1 行未校验", "Written, but rows %1 not verified"};
// A write the radio answered in short mode (0x30) sends rows 2-8 only (%1:
// the rest of what a whole write sends); never "Verified" then.
inline constexpr BiText writeRowsNotWritten{"未写入：第 %1 行，对讲机中这些行仍是原来的内容。",
                                            "Not written: rows %1; the radio still holds what it held there."};
inline constexpr BiText writeRowsNotWrittenNotice{"第 %1 行未写入", "rows %1 not written"};
// The rows a verify compared when it could not check the whole memory (%1: rows).
inline constexpr BiText verifyOnlyRows{"只校验了第 %1 行：这些行与写入的一致。",
                                       "Verified only rows %1: they hold what was written."};
// The radio's own contents, read into a backup before a write.
inline constexpr BiText radioBackupBox{"写入前备份对讲机", "Back up the radio before writing"};
inline constexpr BiText radioBackupCaption{"备份对讲机...", "Backing up the radio..."};
inline constexpr BiText radioBackupPrefix{"备份中：", "Backing up:  "};
inline constexpr BiText radioBackupSaved{"对讲机的内容已备份：%1", "Radio backup saved: %1"};
// The radio answered the read that backs it up in short mode (0x30): rows 2-13 are no backup.
inline constexpr BiText radioBackupShort{"对讲机以短模式（0x30）应答了备份读取，只发送了第 2-13 行，无法备份它的全部内容，因此没有写入任何数据。",
                                         "The radio answered the backup read in short mode (0x30) and sent rows 2-13"
                                         " only, so its contents could not be backed up; nothing was written."};
inline constexpr BiText radioBackupNotKept{"对讲机的内容无法保存（%1），因此没有写入任何数据。",
                                           "The radio's contents could not be kept (%1), so nothing was written."};
// The band guard of a write: the radio's band is its own, never written.
inline constexpr BiText bandOutside{"对讲机的频段是 %1，下列信道不在此频段内；没有写入任何数据：",
                                    "The radio's band is %1, and these channels lie outside it; nothing was written:"};
inline constexpr BiText bandOutsideChannel{"信道 %1：%2", "channel %1: %2"};
inline constexpr BiText bandUnreadable{"对讲机的频段字节（%1）不是有效的频段，信道没有按对讲机的频段检查。",
                                       "The radio's band bytes (%1) do not decode to a band; the channels were not "
                                       "checked against it."};
// A full-width comma, which needs no space after it, for Chinese, and a comma followed by a space
// for English. Joining items with the half for the shown language keeps a list's punctuation
// matched to its words.
inline constexpr BiText listSeparator{"，", ", "};
// Write asks before it sends a memory without channels.
inline constexpr BiText writeEmptyQuestion{"此存储器中没有信道：写入它会清除对讲机中的所有信道。\n\n仍然写入吗？",
                                           "This memory holds no channels: writing it clears every channel of the "
                                           "radio.\n\nWrite it anyway?"};
// %1 goes after a colon, full-width in the Chinese half and ASCII in the English half;
// backupNotSaved on the next line follows the same pattern.
inline constexpr BiText backupSaved{"已备份：%1", "Backup saved: %1"};
inline constexpr BiText backupNotSaved{"备份未能保存：%1", "Backup not saved: %1"};
inline constexpr BiText backupsCaption{"备份", "Backups"};
inline constexpr BiText backupsFolder{"备份文件夹：%1", "Backup folder: %1"};
// Four column titles, in this order: when, kind, channel count, band. Index i names column i of
// the backup list.
inline constexpr BiText backupsHeader[4] = {
    {"日期时间", "Date and time"}, {"来源", "Kind"}, {"信道数", "Channels"}, {"频段", "Band"},
};
// This word and the next two are lower case in English. They are short kind words set in a cell,
// not sentences.
inline constexpr BiText backupRead{"读取", "read"};
inline constexpr BiText backupWrite{"写入", "write"};
inline constexpr BiText backupRadio{"对讲机", "radio"};
inline constexpr BiText backupsOpen{"打开(&O)", "&Open"};
inline constexpr BiText backupsOpenFolder{"打开文件夹(&F)", "Open &Folder"};
inline constexpr BiText backupsClose{"关闭(&C)", "&Close"};
inline constexpr BiText backupsNone{"还没有备份。", "No backups yet."};
// %1 is the other file. The Chinese half puts it after a colon, and the English half after "with".
inline constexpr BiText compareCaption{"比较：%1", "Compare with %1"};
inline constexpr BiText compareSame{"两份数据相同。", "The two memories are the same."};
inline constexpr BiText compareCount{"不同之处：%1", "Differences: %1"};
inline constexpr BiText compareClose{"关闭(&C)", "&Close"};
// One difference: "<what>: <the two values>".
inline constexpr BiText diffLine{"%1：%2", "%1: %2"};
// %1 is the channel number. diffChannelField adds the field as %2, while diffAddress names a byte
// address instead of a channel.
inline constexpr BiText diffChannel{"信道 %1", "channel %1"};
inline constexpr BiText diffChannelField{"信道 %1 %2", "channel %1 %2"};
// "0x" is part of the text, so the argument is the hex digits alone. For example,
// arg(QString::number(416, 16)) gives "address 0x1a0".
inline constexpr BiText diffAddress{"地址 0x%1", "address 0x%1"};
inline constexpr BiText diffEmpty{"（空）", "(empty)"};
inline constexpr BiText diffOn{"开", "on"};
inline constexpr BiText diffOff{"关", "off"};
// The two values of a difference, by what is compared with what.
inline constexpr BiText sidesDiff{"%1 -> %2", "%1 -> %2"};
// %1 is the written value and %2 the value the radio holds. Each sides* text keeps the first side
// in %1 and the second in %2.
inline constexpr BiText sidesVerify{"写入 %1，对讲机为 %2", "wrote %1, radio has %2"};
inline constexpr BiText sidesFileRadio{"文件为 %1，对讲机为 %2", "file has %1, radio has %2"};
inline constexpr BiText sidesCompare{"当前为 %1，文件为 %2", "now %1, file has %2"};

// Channel lists (CSV) imported into and exported from the window. The file
// types are offered by the file dialogs; the export's type picks its layout.
inline constexpr BiText fileImportChannels{"导入信道(&I)...", "&Import channels..."};
inline constexpr BiText fileExportChannels{"导出信道(&E)...", "&Export channels..."};
inline constexpr BiText importCaption{"导入信道", "Import Channels"};
inline constexpr BiText exportCaption{"导出信道", "Export Channels"};
// The parenthesised pattern "(*.csv)" is what the file dialog reads as the filter, so it stays the
// same in both halves. Only the words before it are translated.
inline constexpr BiText filterFmcpsChannels{"fmcps 信道表 (*.csv)", "fmcps channels (*.csv)"};
inline constexpr BiText filterSharedChannels{"通用信道表，CHIRP 列 (*.csv)", "Shared channel list, CHIRP columns (*.csv)"};
inline constexpr BiText filterChannelLists{"信道表 (*.csv)", "Channel lists (*.csv)"};
inline constexpr BiText filterAllFiles{"所有文件 (*)", "All files (*)"};
inline constexpr BiText stepImport{"导入 %1", "Import %1"};
// %1 is the file and %2 the count. English reverses their order, so the caller passes the file
// first in both languages. For example, arg("a.csv").arg(12) gives "Imported 12 channels from
// a.csv".
inline constexpr BiText statusImported{"已从 %1 导入 %2 个信道", "Imported %2 channels from %1"};
// This extends statusImported with %3, the number of rows skipped. It is filled by a third arg
// after the file and the count.
inline constexpr BiText statusImportSkipped{"已从 %1 导入 %2 个信道，跳过 %3 行", "Imported %2 channels from %1; %3 rows skipped"};
inline constexpr BiText statusExported{"已导出 %2 个信道到 %1", "Exported %2 channels to %1"};
// %1 is the file, %2 the count exported, and %3 the channels left out. These are the same numbers
// as statusImportSkipped, in the same argument order.
inline constexpr BiText statusExportLeftOut{"已导出 %2 个信道到 %1，%3 个信道未导出",
                                            "Exported %2 channels to %1; %3 channels left out"};
// Why a row of a channel list is not imported: its frequency (MHz as given)
// lies outside the band (%2, "400-480 MHz").
inline constexpr BiText importOutsideBand{"%1 MHz 不在频段 %2 内", "%1 MHz is outside the band %2"};
// %1 is the frequency in MHz as the file gives it and %2 the band, as in importOutsideBand on the
// line above.
inline constexpr BiText importTransmitOutsideBand{"发射频率 %1 MHz 不在频段 %2 内",
                                                  "transmit %1 MHz is outside the band %2"};
inline constexpr BiText importReportNotes{"以下各行未导入，或文件中的内容无法存入对讲机：",
                                          "These rows were not imported, or the file holds what the radio cannot store:"};
inline constexpr BiText exportReportNotes{"此格式无法完整保存以下内容：", "This layout cannot carry all of the following:"};
// %1 is the number of channels whose lockout the layout cannot carry.
inline constexpr BiText exportLockoutLost{"%1 个信道的繁忙锁定无法保存在此格式中",
                                          "The busy-channel lockout of %1 channels is not carried by this layout"};
inline constexpr BiText reportOK{"确定", "OK"};

// Tone picker: how to choose.
inline constexpr BiText toneHint{"单击亚音两次即选定，或用方向键标记后按回车。",
                                 "Click a tone twice, or mark it with the arrow keys and press Enter."};
// OK and Cancel of the dialogs that choose (tone picker, channel plans, import).
inline constexpr BiText dialogOK{"确定", "OK"};
// Shared by every dialog that chooses something, so changing it changes all of them at once.
inline constexpr BiText dialogCancel{"取消", "Cancel"};

// Where an import puts the file's channels (%1 the file, a count or a row).
inline constexpr BiText importWhere{"%1 中的信道放在哪里？", "Where do the channels of %1 go?"};
// The Chinese half uses full-width parentheses, and the English half ASCII ones, around the same
// warning.
inline constexpr BiText importReplaceAll{"替换全部信道（文件中没有的信道将被删除）",
                                         "Replace all channels (channels the file does not hold are deleted)"};
// %1 is the number of empty rows, placed inside the parentheses in both halves.
inline constexpr BiText importIntoEmptyRows{"放入空行（空行 %1 个；现有信道全部保留）",
                                            "Fill the empty rows (%1 free; every channel stays)"};
inline constexpr BiText importFromRow{"从当前行（第 %1 行）起（替换这些行中的信道）",
                                      "From the current row (row %1) down (replacing the channels there)"};
// %1 is a whole status line made first, such as a filled statusImported. %2 and %3 add the counts
// of channels replaced and deleted.
inline constexpr BiText statusImportChanged{"%1；替换了 %2 个信道，删除了 %3 个", "%1; %2 channels replaced, %3 deleted"};

// Channel plans (Edit > Insert Channel Plan...).
inline constexpr BiText editInsertPlan{"插入信道规划(&H)...", "Insert C&hannel Plan..."};
inline constexpr BiText planCaption{"插入信道规划", "Insert Channel Plan"};
inline constexpr BiText stepInsertPlan{"插入信道规划 %1", "Insert channel plan %1"};
// %1 is the plan, %2 the count, and %3 the rows as one string. The Chinese half wraps %3 in
// full-width parentheses.
inline constexpr BiText statusPlanInserted{"信道规划 %1：已插入 %2 个信道（第 %3 行）",
                                           "Channel plan %1: %2 channels inserted (rows %3)"};
// "\n" ends the first line. %1 is a message shown above the question and %2 the number of channels
// that fit.
inline constexpr BiText planAskPartial{"%1\n只插入能放下的 %2 个信道吗？", "%1\nInsert the %2 channels that fit?"};
inline constexpr BiText planReportNotes{"以下信道未插入：", "These channels were not inserted:"};

// Port dialog.
inline constexpr BiText portCaption{"端口选择", "Port Select"};
inline constexpr BiText portOK{"确定(&O)", "&OK"};
inline constexpr BiText portCancel{"取消(&C)", "&Cancel"};
// Each Com number with the device it opens (%1 the number, %2 the device).
inline constexpr BiText portPresent{"Com %1 — %2（存在）", "Com %1 — %2 (present)"};
// Like portPresent above: %1 is the Com number and %2 the device, joined by an em dash. Only the
// state word in parentheses differs.
inline constexpr BiText portAbsent{"Com %1 — %2（不存在）", "Com %1 — %2 (not present)"};
inline constexpr BiText portFound{"本机的串口（选中一个并按“用于”分配给所选的 Com）：",
                                  "Serial ports on this computer (pick one and Use it for the chosen Com):"};
// Four column titles for the serial port list, indexed by column. The last keeps "USB" and the
// vendor:product pair untranslated.
inline constexpr BiText portFoundHeader[4] = {
    {"端口", "Port"}, {"说明", "Description"}, {"制造商", "Manufacturer"}, {"USB 厂商:产品", "USB vendor:product"},
};
inline constexpr BiText portNoneFound{"（没有找到串口：插上写频线后按“刷新”）",
                                      "(no serial port found: plug in the cable and press Refresh)"};
// %1 sits inside a text that also marks a mnemonic. arg fills the number before Qt reads the "&",
// so "&U" stays the mnemonic whatever the number is.
inline constexpr BiText portUse{"用于 Com %1(&U)", "&Use for Com %1"};
inline constexpr BiText portRefresh{"刷新(&R)", "&Refresh"};
// Read and Write, when the chosen Com number leads nowhere and one USB port is there.
inline constexpr BiText portOffer{"Com %1（%2）不存在。\n本机只有一个 USB 串口：%3\n\n把它用作 Com %1 吗？",
                                  "Com %1 (%2) is not present.\nThere is one USB serial port on this computer: "
                                  "%3\n\nUse it as Com %1?"};

// About box.
inline constexpr BiText aboutCaption{"关于", "About"};
// Both halves end in a full-width colon, and the English half pads with spaces before it. This is
// the literal text to keep.
inline constexpr BiText aboutVersion{"版本    ：", "Version  ："};
inline constexpr BiText aboutRightsLabel{"版权", "Copyright"};
inline constexpr BiText aboutOK{"确定", "OK"};

// Crash recovery: the question at start-up (%1: when the changes were kept),
// the document it names, and notes.
inline constexpr BiText recoveryAsk{"恢复 %1 未保存的修改吗？", "Restore the unsaved changes from %1?"};
// %1 is the document's name. The line is shown under recoveryAsk, whose %1 is the time.
inline constexpr BiText recoveryDocument{"文档：%1", "Document: %1"};
inline constexpr BiText recoveryRestored{"已恢复未保存的修改：%1", "Unsaved changes restored: %1"};
// %1 is the reason and %2 the new name. recoveryUnreadableKept on the next line takes only the
// reason, because no new name exists.
inline constexpr BiText recoveryUnreadable{"一个恢复文件无法读取（%1），已另存为 %2。",
                                           "A recovery file could not be read (%1). It was set aside as %2."};
inline constexpr BiText recoveryUnreadableKept{"一个恢复文件无法读取（%1），也无法改名；它保留原样。",
                                               "A recovery file could not be read (%1), nor renamed; it is left as it is."};
inline constexpr BiText recoveryNotSaved{"恢复文件无法写入：%1", "The recovery file cannot be written: %1"};
// Left files that cannot be taken now (%1: the file, %2: its lock's path).
inline constexpr BiText recoveryNotOffered{
    "以下恢复文件保存着未保存的修改，但现在无法询问是否恢复；它们保留原样，下次启动时再问：",
    "These recovery files hold unsaved changes but cannot be offered now; they are kept and offered at the next start:"};
// %1 is the recovery file. recoveryNotALock below adds %2, the path of what stands in the lock's
// place.
inline constexpr BiText recoveryLockBlocked{"%1：无法创建或清除它的锁文件（文件夹不可写，或磁盘已满）",
                                            "%1: its lock file cannot be made or cleared (a folder that cannot be written, or a full disk)"};
inline constexpr BiText recoveryNotALock{"%1：它的锁文件的位置上是别的东西（%2），无法移除",
                                         "%1: something that is no lock file stands in its lock's place (%2) and cannot be removed"};

// Shutdown: the settings file could not be written (%1: the file and the reason).
inline constexpr BiText settingsNotSaved{"设置未能保存。\n%1", "The settings could not be saved.\n%1"};

// Help: the user guide, its viewer and the licence line of the about box.
inline constexpr BiText miUserGuide{"使用说明(&U)", "&User Guide"};
// Shares the words of miUserGuide without its mnemonic, as a window title needs none.
inline constexpr BiText guideCaption{"使用说明", "User Guide"};
inline constexpr BiText guideBack{"后退(&B)", "&Back"};
inline constexpr BiText guideForward{"前进(&F)", "&Forward"};
inline constexpr BiText guideContents{"目录(&C)", "&Contents"};
inline constexpr BiText guideClose{"关闭", "Close"};
// Identical licence tag in both halves. Only the word before the colon is translated.
inline constexpr BiText aboutLicence{"许可证：GPL-3.0-or-later", "Licence: GPL-3.0-or-later"};
// Long literals are joined at compile time, so each half is one paragraph, with no newlines
// between its parts.
inline constexpr BiText aboutLicenceNote{
    "本程序是自由软件：您可以按自由软件基金会发布的 GNU 通用公共许可证第 3 版或（由您选择）任何更新的版本"
    "再发布和修改它。本程序不提供任何担保。",
    "This program is free software: you can redistribute it and/or modify it under the terms of the GNU "
    "General Public License, version 3 or (at your option) any later version, as published by the Free "
    "Software Foundation. It comes with no warranty."};

// Printing: the File menu's commands and the printed channel list.
inline constexpr BiText miPrint{"打印(&P)...", "&Print..."};
inline constexpr BiText miPrintPreview{"打印预览(&V)...", "Print Pre&view..."};
inline constexpr BiText miExportPdf{"导出 PDF(&D)...", "Export P&DF..."};
// The row count 99 is written out in this text and in reportAllChannels, statusTipPrintAll and
// statusTipSelectAll. None of them reads it from a constant.
inline constexpr BiText miPrintAllChannels{"打印全部 99 个信道", "Print All 99 Channels"};
inline constexpr BiText filterPdf{"PDF 文件 (*.pdf)", "PDF files (*.pdf)"};
// %1 is the page count and %2 where the pages went. Both halves show %2 first, so the caller still
// passes the pages first.
inline constexpr BiText statusPrinted{"已交给 %2（%1 页）", "Sent to %2 (pages: %1)"};
// Here %1 is the file and %2 the page count, the opposite of statusPrinted. Mixing the two
// argument orders would swap names and numbers.
inline constexpr BiText statusPdfExported{"已导出 PDF：%1（%2 页）", "PDF exported: %1 (pages: %2)"};
inline constexpr BiText printFailed{"无法打印：%1", "Cannot print: %1"};
inline constexpr BiText reportTitle{"对讲机数据：%1", "Radio memory: %1"};
inline constexpr BiText reportPrinted{"打印时间：%1", "Printed: %1"};
inline constexpr BiText reportChannels{"信道（%1 个）", "Channels (%1)"};
// %1 is the number of rows that hold data, out of the 99 written in the text.
inline constexpr BiText reportAllChannels{"信道（全部 99 行，%1 个有数据）", "Channels (all 99 rows, %1 in use)"};
inline constexpr BiText reportNoChannels{"（没有信道）", "(no channels)"};
inline constexpr BiText reportOn{"开", "On"};
inline constexpr BiText reportOff{"关", "Off"};
// %1 is this page and %2 the total. For example, arg(2).arg(5) gives "Page 2 of 5".
inline constexpr BiText reportPage{"第 %1 页，共 %2 页", "Page %1 of %2"};
inline constexpr BiText reportLabelValue{"%1：%2", "%1: %2"};

// Status tips of the menu items, shown in the status bar while the pointer
// rests on the item.
inline constexpr BiText statusTipNew{"载入出厂数据（有未保存的修改时先询问）",
                                     "Load the factory data (asks first when there are unsaved changes)"};
// ".dat" is named in both halves and is the only file type these tips mention.
inline constexpr BiText statusTipOpen{"打开一个数据文件 (.dat)", "Open a data file (.dat)"};
inline constexpr BiText statusTipRecent{"打开最近打开或保存过的文件", "Open a file you opened or saved lately"};
inline constexpr BiText statusTipSave{"把信道和设置保存到当前文件", "Save the channels and settings to the current file"};
inline constexpr BiText statusTipSaveAs{"把信道和设置保存到新的文件", "Save the channels and settings to a new file"};
inline constexpr BiText statusTipImportChannels{"从 CSV 信道表导入信道（可撤销）",
                                                "Import channels from a CSV channel list (can be undone)"};
inline constexpr BiText statusTipExportChannels{"把信道导出为 CSV 信道表", "Export the channels as a CSV channel list"};
inline constexpr BiText statusTipPrint{"打印信道、频段和功能设置", "Print the channels, the band and the function settings"};
inline constexpr BiText statusTipPrintPreview{"查看打印出来的样子", "See the pages as they will print"};
inline constexpr BiText statusTipExportPdf{"把打印内容保存为 PDF 文件", "Save the printed pages as a PDF file"};
// The tip for a checkable item, so it describes both states: checked prints all rows, unchecked
// only the rows in use.
inline constexpr BiText statusTipPrintAll{"打印全部 99 行，包括空信道；不选时只打印有数据的信道",
                                          "Print all 99 rows, empty ones too; unchecked, only the channels in use"};
inline constexpr BiText statusTipBackups{"查看读频和写频时自动保存的备份", "Show the backups kept at every read and write"};
inline constexpr BiText statusTipCompare{"把当前数据与一个数据文件比较", "Compare the memory with a data file"};
inline constexpr BiText statusTipExit{"退出程序（有未保存的修改时先询问）",
                                      "Quit the program (asks first when there are unsaved changes)"};
inline constexpr BiText statusTipUndo{"撤销上一步修改", "Undo the last change"};
inline constexpr BiText statusTipRedo{"重做撤销的修改", "Redo the change undone"};
inline constexpr BiText statusTipCut{"复制所选信道，然后删除它们", "Copy the selected channels, then delete them"};
inline constexpr BiText statusTipCopy{"复制所选信道（可粘贴到电子表格）", "Copy the selected channels (they paste into a spreadsheet)"};
inline constexpr BiText statusTipPaste{"从剪贴板粘贴信道到当前行", "Paste channels from the clipboard at the current row"};
inline constexpr BiText statusTipDeleteChannels{"删除所选信道", "Delete the selected channels"};
inline constexpr BiText statusTipInsertRow{"在当前行插入空行，下面的信道下移",
                                           "Insert an empty row here; the channels below move down"};
inline constexpr BiText statusTipRemoveRow{"删除当前行，下面的信道上移", "Remove this row; the channels below move up"};
// Names a fixed 99 rows, like the print texts.
inline constexpr BiText statusTipSelectAll{"选中全部 99 行", "Select all 99 rows"};
inline constexpr BiText statusTipInsertPlan{"插入适合本机频段的公共信道表（PMR446、FRS/GMRS 等）",
                                            "Insert a public channel plan that fits the band (PMR446, FRS/GMRS...)"};
inline constexpr BiText statusTipMoveUp{"把所选信道上移一行", "Move the selected channels up one row"};
inline constexpr BiText statusTipMoveDown{"把所选信道下移一行", "Move the selected channels down one row"};
inline constexpr BiText statusTipSort{"按接收频率排列所选信道（未选时排列全部），空行在后",
                                      "Sort the selected channels (or all) by receive frequency, empty rows last"};
inline constexpr BiText statusTipTransmitOffset{"为所选信道设置单工或发射差频",
                                                "Set simplex or a transmit offset for the selected channels"};
inline constexpr BiText statusTipSameTone{"把所选信道的解码亚音复制到编码",
                                          "Copy each selected channel's Decode tone to its Encode tone"};
inline constexpr BiText statusTipClearTones{"清除所选信道的解码和编码亚音", "Clear the tones of the selected channels"};
inline constexpr BiText statusTipFind{"按频率或亚音查找信道", "Find a channel by frequency or tone"};
inline constexpr BiText statusTipFindNext{"查找下一个匹配的信道", "Find the next matching channel"};
inline constexpr BiText statusTipFindPrevious{"查找上一个匹配的信道", "Find the previous matching channel"};
inline constexpr BiText statusTipRead{"从对讲机读取全部数据", "Read the whole memory from the radio"};
inline constexpr BiText statusTipWrite{"把信道和设置写入对讲机", "Write the channels and settings into the radio"};
inline constexpr BiText statusTipPort{"选择写频线所在的串口", "Choose the serial port of the programming cable"};
inline constexpr BiText statusTipChinese{"界面使用中文", "Show the program in Chinese"};
inline constexpr BiText statusTipEnglish{"界面使用英文", "Show the program in English"};
inline constexpr BiText statusTipToolBar{"显示或隐藏工具栏", "Show or hide the toolbar"};
inline constexpr BiText statusTipStatusBar{"显示或隐藏状态栏", "Show or hide the status bar"};
inline constexpr BiText statusTipUserGuide{"打开使用说明", "Open the user guide"};
inline constexpr BiText statusTipAbout{"版本和许可证", "Version and licence"};

// Tooltips of the settings page: what each setting does on the radio. Lists
// by SettingList (number 5 unused), check boxes by SettingCheck.
inline constexpr BiText settingListTip[11] = {
    {"对讲机的频段。接收频率不在频段内的信道不显示，也不会被修改；输入的频率都限制在频段内。",
     "The radio's band. Channels whose receive frequency lies outside it are not shown and never changed; "
     "every frequency typed is held inside it."},
    {"切换信道或功能时对讲机的语音提示：关闭、英文或中文。",
     "The voice prompts the radio speaks when you change channels or functions: off, English or Chinese."},
    {"对讲机的音量级别，1（最低）到 8（最高）。", "The radio's volume level, 1 (lowest) to 8 (highest)."},
    {"待机时呼吸灯闪烁的间隔（秒），在“呼吸灯”选中时有效。",
     "How often the breathing lamp flashes in standby, in seconds (when Breathing lamp is checked)."},
    {"显示屏和按键背光：关闭、自动（按键后亮几秒）或常亮。",
     "The display and keypad backlight: off, Auto (lit for a few seconds after a key press) or always on."},
    {"", ""},
    {"扫描停在有信号的信道后如何继续：时间（停留几秒后继续）、载波（信号消失后继续）或搜索（停在找到的信号上）。",
     "How a scan goes on after it stops on a busy channel: TO (time-operated, after a few seconds), CO "
     "(carrier-operated, when the signal ends) or SE (search: it stays on the signal found)."},
    {"打开喇叭所需的信号强度：0 为静噪常开，数字越大只有越强的信号才能听到。",
     "How strong a signal must be to open the speaker: 0 leaves it always open, a higher level lets only "
     "stronger signals through."},
    {"发射限时：连续发射达到设定的秒数后自动停止，保护信道和电池。关：不限时。",
     "Transmit time-out: the radio stops transmitting after this many seconds of holding PTT, to spare the "
     "channel and the battery. Off: no limit."},
    {"声控发射时，说话停止后继续发射的时间（秒）。",
     "With VOX, how long the radio keeps transmitting after you stop speaking, in seconds."},
    {"声控发射（VOX）：说话即自动发射，不用按 PTT。关：不用声控；1-9：声控灵敏度级别。",
     "VOX, voice-operated transmit: your voice starts a transmission without PTT. Off: no VOX; 1-9: its "
     "sensitivity level."},
};
inline constexpr BiText settingCheckTip[7] = {
    {"锁定对讲机的按键，防止误按。", "Locks the radio's keys against accidental presses."},
    {"按键时发出提示音。", "A beep at every key press."},
    {"待机时指示灯缓慢闪烁，间隔见“呼吸灯间隔”。",
     "The indicator lamp flashes slowly in standby, at the Twinkling Interval."},
    {"省电：待机时接收机间歇工作，电池更耐用；来电可能稍晚才听到。",
     "Battery saver: in standby the receiver sleeps in short cycles, so the battery lasts longer; a call may "
     "take a moment to be heard."},
    {"启用对讲机面板上的 PTT 键。", "Enables the PTT key on the radio's front panel."},
    {"每次发射结束时发出一声短提示音，告诉对方您已讲完。",
     "A short tone at the end of every transmission, telling the other side you have finished."},
    {"深度省电：待机时休眠更久，电池最耐用；来电听到得更晚。",
     "Deep battery saver: longer sleep in standby for the longest battery life; calls take longer to be "
     "heard."},
};

// Names and descriptions that screen readers speak (Orca, NVDA); they are
// never shown.
inline constexpr BiText a11yChannelGrid{"信道", "Channels"};
// %1 is the channel, and %2 and %3 are filled in order. a11yEmpty on the next line supplies a word
// for a cell without a value.
inline constexpr BiText a11yCell{"信道 %1，%2，%3", "Channel %1, %2, %3"};
inline constexpr BiText a11yEmpty{"空", "empty"};
inline constexpr BiText a11yCellEditor{"%1，信道 %2", "%1, channel %2"};
inline constexpr BiText a11yDelete{"删除当前行：下面的信道上移一行", "Deletes the current row: the channels below move up one row"};
inline constexpr BiText a11yAdd{"在当前行插入空行：下面的信道下移一行",
                                "Inserts an empty row at the current row: the channels below move down one row"};
inline constexpr BiText a11yFind{"查找", "Find"};
inline constexpr BiText a11yToneTable{"亚音", "Tones"};
inline constexpr BiText a11yToneCode{"选定的亚音", "Chosen tone"};
inline constexpr BiText a11yToneTitle{"%1，信道 %2", "%1, channel %2"};
// Index 0 is no tone, 1 is QT (CTCSS), 2 is DQT-N, and 3 is DQT-I. Spoken descriptions only, so
// their order must match the tone kinds they describe.
inline constexpr BiText a11yToneKind[4] = {
    {"不用亚音", "No tone"},
    {"QT：模拟亚音（CTCSS），单位 Hz", "QT: analogue tones (CTCSS), in Hz"},
    {"DQT-N：数字亚音（DCS），正向", "DQT-N: digital codes (DCS), normal"},
    {"DQT-I：数字亚音（DCS），反向", "DQT-I: digital codes (DCS), inverted"},
};
inline constexpr BiText a11yToneMarked{"已选：%1", "Selected: %1"};
inline constexpr BiText a11yProgress{"进度", "Progress"};
inline constexpr BiText a11yTrace{"通信记录", "Transfer log"};
inline constexpr BiText a11yBackupList{"备份", "Backups"};
inline constexpr BiText a11yDifferences{"差异", "Differences"};
inline constexpr BiText a11yReportLines{"报告", "Report"};
inline constexpr BiText a11yPlanList{"信道规划", "Channel plans"};
// A label and its value, spoken with a full-width colon in Chinese and a colon and space in
// English.
inline constexpr BiText a11ySettingValue{"%1：%2", "%1: %2"};
inline constexpr BiText a11yVersion{"版本 %1", "Version %1"};

} // namespace Texts

// Items of the settings page's list number `list` (SettingList 1..10, not 0
// and 5) in the given language, index i = stored value i.
QStringList SettingListItems(int list, Language language);

// The band list's three entries, the same in both languages.
QStringList BandListItems();
