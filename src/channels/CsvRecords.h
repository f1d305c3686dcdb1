#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

// The records of a CSV file, split at the byte level so that a message can
// quote a field exactly as the file holds it, whatever its encoding.

struct CsvRecord
{
    int line = 0;               // line the record begins on, from 1
    QList<QByteArray> fields;   // unquoted fields without surrounding white space; quoted ones as written
    QString error;              // a broken quote; the fields are then incomplete
};

// Splits `bytes` into records: a leading UTF-8 byte-order mark is skipped,
// lines end in LF or CR LF, blank lines are left out. Fields are separated by
// `separator` (a comma; a tab for the text spreadsheets copy); a field that
// begins with a double quote runs to the matching quote, may hold separators
// and line breaks, and "" in it stands for one quote.
std::vector<CsvRecord> SplitCsvRecords(const QByteArray &bytes, char separator = ',');

// As SplitCsvRecords, but a blank line is a record without fields, in its place.
std::vector<CsvRecord> SplitCsvLines(const QByteArray &bytes, char separator);

// The field as text when it is well-formed UTF-8, otherwise nothing.
std::optional<QString> Utf8Field(const QByteArray &field);
