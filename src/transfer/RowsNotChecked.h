#pragma once

#include "foundation/Language.h"
#include "transfer/TransferSession.h"

#include <QStringList>

// What a write and its verify left unchecked, one line each in `language`,
// for the window and the command line alike: the rows a write the radio
// answered in short mode did not send ("Not written: rows 16-211, 224-231,
// 252-255; ..."), then the written rows the verify did not read back. Empty
// when the whole memory was written and, if verified, read back.
QStringList DescribeRowsNotChecked(const TransferResult &result, Language language);
