/*
 * Builds at most two lines, unwritten rows then uncompared rows, each as RowRangesText ranges; an
 * empty list adds no line.
 */
#include "transfer/RowsNotChecked.h"

#include "foundation/Texts.h"
#include "tools/VerifyWrite.h"

QStringList DescribeRowsNotChecked(const TransferResult &result, Language language)
{
    QStringList lines;
    if (!result.unwrittenRows.isEmpty())
        lines << Tr(Texts::writeRowsNotWritten, language).arg(RowRangesText(result.unwrittenRows));
    if (!result.uncomparedRows.isEmpty())
        lines << Tr(Texts::verifyNotReadBack, language).arg(RowRangesText(result.uncomparedRows));
    return lines;
}
