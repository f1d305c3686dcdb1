#pragma once

#include "data/RadioData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a recovery file keeps of a document with unsaved changes, so that a
// crash or a power cut loses none of them.
struct RecoveryDocument
{
    QDateTime saved;         // when the file was written
    // The memory as a save would write it: the pages' values stored into the
    // image, the band limits in the band bytes included.
    RadioData image;
    QString file;            // the document's file; empty when untitled
    bool fromRadio = false;  // untitled, read from the radio
    bool modified = true;    // the document held changes no file has
};

// The recovery file's text: a small JSON object
//   {"format": "fmcps recovery", "version": 1, "saved": "2026-12-17T10:31:02+01:00",
//    "file": "/home/me/a.dat", "fromRadio": false, "modified": true, "image": "<base64, 4096 bytes>"}
QByteArray FormatRecovery(const RecoveryDocument &document);

// Reads a recovery file's text. False, with the reason in `error`, when it is
// not one (not JSON, another format or version, a field missing or of the
// wrong kind, an image that is not exactly 4096 bytes); `document` is then untouched.
bool ParseRecovery(const QByteArray &text, RecoveryDocument *document, QString *error);
