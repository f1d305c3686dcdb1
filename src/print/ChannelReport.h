#pragma once

#include "foundation/Language.h"
#include "data/CellTable.h"
#include "settings/FunctionSettings.h"

#include <QDateTime>
#include <QString>
#include <memory>

class QTextDocument;

// What a printed channel list shows: the channel grid's cell texts and the
// settings page's values, as the window shows them (or as ShowImage shows a
// data file), with the file they came from and the time of printing.
struct ReportContent
{
    const CellTable *grid = nullptr;   // row n = channel n, columns as ChannelColumn
    FunctionValues values;             // the settings page's values, the band list's entry included
    QString fileName;                  // the data file's name (no folder); empty = not saved yet
    QDateTime printedAt;
    Language language = Language::English;
    bool allChannels = false;          // all 99 rows; otherwise the channels the grid shows
};

// The printed channel list as a document, in the content's language: a title
// naming the file, the time of printing, the band and every function setting
// as the settings page shows them, then the channel table with the grid's
// columns from CH to BCL (its header row repeats on every page). The document
// has its fonts but no page size: PaintReport lays it out on the pages.
std::unique_ptr<QTextDocument> BuildChannelReport(const ReportContent &content);

// The file name the report shows: the content's, its control and invisible
// formatting characters (a line break, a right-to-left override) and bytes
// that are not UTF-8 written as \xNN or \u{NNNN} (EscapeOutsideText), or
// "untitled" in its language.
QString ReportFileName(const ReportContent &content);

// The time of printing as the report shows it: "2026-01-10 14:03".
QString ReportTime(const ReportContent &content);
