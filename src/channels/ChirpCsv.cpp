/*
 * Reads and writes channel lists in the CHIRP column layout, counting every frequency in units of
 * 10 Hz. Export walks the grid's channels, turns each tone pair into the seven tone columns and
 * each transmit frequency into Duplex and Offset, and lists every channel it cannot carry. Import
 * goes through ChirpImporter. readHeader maps column names to positions, and a first pass over all
 * rows settles the file's numbering base and its strongest wattage. readRow then checks each row
 * in a fixed order (frequencies, mode, tones, skip, power) and keeps the reason of the first check
 * that fails. ParseChirpCsv places rows by Location, while ParseChirpRows keeps them in text
 * order.
 */
#include "channels/ChirpCsv.h"

#include "channels/CheckFreq.h"
#include "channels/MegahertzText.h"
#include "channels/ToneTable.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"
#include "foundation/OutsideText.h"
#include "foundation/Texts.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <map>
#include <optional>

namespace {

namespace Col = ChannelColumn;

// The order matches kFieldNames and the column order FormatChirpCsv writes; readTones also uses
// FieldCount to mean no tone for a direction.
enum Field {
    Location, Name, Frequency, Duplex, Offset, ToneMode, RToneFreq, CToneFreq, DtcsCode, DtcsPolarity,
    RxDtcsCode, CrossMode, Mode, TStep, Skip, Power, Comment, UrCall, Rpt1Call, Rpt2Call, DvCode, FieldCount
};

// Indexed by Field; ToneMode's column is named "Tone". The header is matched against these names
// in any letter case.
const char *const kFieldNames[FieldCount] = {
    "Location", "Name", "Frequency", "Duplex", "Offset", "Tone", "rToneFreq", "cToneFreq", "DtcsCode",
    "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep", "Skip", "Power", "Comment", "URCALL",
    "RPT1CALL", "RPT2CALL", "DVCODE",
};

// 1 MHz is 100000 units of 10 Hz, the unit every frequency here is counted in.
constexpr qint64 TenHzPerMHz = 100000;
// Frequencies further apart than this are written as a split, not an offset.
constexpr qint64 MaxOffsetUnits = 70 * TenHzPerMHz;
// The position of a Field whose column the header lacks; Row::raw reads such a field as empty.
constexpr int NoField = -1;

// ----- Frequencies and tones as the layout writes them -----

// MHz with as many decimals as needed ("52.525", "146.52", "-5").
QString shortMHz(qint64 units)
{
    // The sign is removed before trimming and put back afterwards, so the trimming sees only
    // digits: -500000 units reads "-5".
    QString text = FreqUnitsText(units < 0 ? -units : units);
    // For text like "146.52000" the loop leaves "146.52"; for "5.00000" it stops at "5.", and the
    // point is chopped next.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return units < 0 ? QLatin1Char('-') + text : text;
}

// MHz with six decimals, as the layout writes frequencies ("146.520000").
QString sixDecimals(qint64 units)
{
    // Appending one zero gives six decimals when FreqUnitsText gives five, as "146.52000" becomes
    // "146.520000".
    return FreqUnitsText(units) + QLatin1Char('0');
}

// The radio's tones as the tone table writes them: CTCSS "88.5", DCS "D023N"/"D023I".
class Tones
{
public:
    Tones()
    {
        // The table is built in English whatever language the caller uses, so the texts are fixed
        // for matching file fields.
        const QStringList table = BuildToneTable(Language::English);
        for (int i = ToneTableIndex::FirstQt; i < ToneTableIndex::Size; ++i)
            m_texts.insert(table.at(i));
        // Only the QtCount entries from FirstQt are keyed by tenths, so "88.50" finds "88.5". An
        // entry that tenths() rejects is keyed at -1, a value tenths() never returns for a lookup.
        for (int i = ToneTableIndex::FirstQt; i < ToneTableIndex::FirstQt + ToneTableIndex::QtCount; ++i)
            m_ctcssByTenths.insert(tenths(table.at(i)).value_or(-1), table.at(i));
    }

    // The tone table's CTCSS text for a number of Hz in any decimal form ("88.50").
    std::optional<QString> ctcss(const QString &hz) const
    {
        const std::optional<int> t = tenths(hz);
        if (!t || !m_ctcssByTenths.contains(*t))
            return std::nullopt;
        return m_ctcssByTenths.value(*t);
    }

    // The tone table's DCS text for a code of up to three digits and a polarity letter (N or R).
    std::optional<QString> dcs(const QString &code, QChar polarity) const
    {
        // One to three digits only, so "23" and "023" both build "D023", while "0023" and "D023"
        // are rejected.
        static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
        if (!digits.match(code).hasMatch())
            return std::nullopt;
        const QString text = QLatin1Char('D') + code.rightJustified(3, QLatin1Char('0'))
                             + (polarity == QLatin1Char('R') ? QLatin1Char('I') : QLatin1Char('N'));
        return contains(text) ? std::optional<QString>(text) : std::nullopt;
    }

    bool contains(const QString &tone) const { return m_texts.contains(tone); }

private:
    // Tenths of Hz of a decimal text, when it has no finer digit than tenths.
    static std::optional<int> tenths(const QString &hz)
    {
        static const QRegularExpression number(QStringLiteral("^(\\d{1,3})(?:\\.(\\d?)0*)?$"));
        const QRegularExpressionMatch m = number.match(hz);
        if (!m.hasMatch())
            return std::nullopt;
        // "88.50" captures "88" and "5", giving 885. "88" leaves the second capture empty, and its
        // toInt() is 0, giving 880. "88.55" fails because only zeros may follow the tenths digit.
        return m.captured(1).toInt() * 10 + m.captured(2).toInt();
    }

    QSet<QString> m_texts;                   // every tone of the table but none
    QHash<int, QString> m_ctcssByTenths;
};

bool isDcs(const QString &tone)
{
    return tone.startsWith(QLatin1Char('D'));
}

// ----- Export -----

// The tone columns of one channel: Tone, rToneFreq, cToneFreq, DtcsCode,
// DtcsPolarity, RxDtcsCode, CrossMode. `tx` and `rx` are tone-table texts or
// empty for no tone.
std::array<QString, 7> toneColumns(const QString &tx, const QString &rx)
{
    // Columns a mode leaves unused keep these defaults, so every field of the row has a value.
    QString mode;
    QString rTone = QStringLiteral("88.5");
    QString cTone = QStringLiteral("88.5");
    QString dtcs = QStringLiteral("023");
    QString rxDtcs = QStringLiteral("023");
    QString cross = QStringLiteral("Tone->Tone");
    const auto code = [](const QString &t) { return t.mid(1, 3); };
    // A direction's letter is R only for a DCS text that does not end in N; no tone and CTCSS both
    // read N. So "D023N" out with "D754I" in gives "NR".
    const auto polarity = [](const QString &t) {
        return t.isEmpty() || t.endsWith(QLatin1Char('N')) || !isDcs(t) ? QLatin1Char('N') : QLatin1Char('R');
    };
    const QString polarities = QString(polarity(tx)) + polarity(rx);

    if (tx.isEmpty() && rx.isEmpty()) {
    } else if (rx.isEmpty() && !isDcs(tx)) {
        mode = QStringLiteral("Tone");
        rTone = tx;
    } else if (tx == rx && !isDcs(tx)) {
        mode = QStringLiteral("TSQL");
        cTone = rx;
    } else if (tx == rx) {
        mode = QStringLiteral("DTCS");
        dtcs = code(tx);
    } else {
        mode = QStringLiteral("Cross");
        const QString from = tx.isEmpty() ? QString() : isDcs(tx) ? QStringLiteral("DTCS") : QStringLiteral("Tone");
        const QString to = rx.isEmpty() ? QString() : isDcs(rx) ? QStringLiteral("DTCS") : QStringLiteral("Tone");
        cross = from + QLatin1String("->") + to;
        if (isDcs(tx))
            dtcs = code(tx);
        else if (!tx.isEmpty())
            rTone = tx;
        if (isDcs(rx))
            rxDtcs = code(rx);
        else if (!rx.isEmpty())
            cTone = rx;
    }
    return {mode, rTone, cTone, dtcs, polarities, rxDtcs, cross};
}

// The tuning step a frequency sits on, as the layout writes it.
QString tuningStep(qint64 units)
{
    // Steps are counted in 10 Hz units. 12.5 is tried before 6.25 because every multiple of 1250
    // is also one of 625. 146.52 MHz (14652000) gives "5.00"; 146.50625 MHz (14650625) gives
    // "6.25".
    for (auto [step, text] : {std::pair{500, "5.00"}, {1250, "12.50"}, {625, "6.25"}, {250, "2.50"}}) {
        if (units % step == 0)
            return QString::fromLatin1(text);
    }
    // A frequency on none of the four steps, such as 146.52001 MHz, is still written with a 5 kHz
    // step.
    return QStringLiteral("5.00");
}

// ----- Import -----

// One row of the file, read field by field.
struct Row
{
    // Both pointers must outlive the Row; readRows builds one Row per record around m_fieldOf.
    const CsvRecord *record = nullptr;
    const std::array<int, FieldCount> *fieldOf = nullptr;

    QByteArray raw(Field f) const
    {
        // A field the header lacks reads as empty. So does an index past the end of a short
        // record, since QList::value returns a default for it.
        const int i = (*fieldOf)[f];
        return i == NoField ? QByteArray() : record->fields.value(i);
    }
    // The field as text; a field that is not UTF-8 reads as its escaped form,
    // which no check accepts and every message can show.
    QString text(Field f) const
    {
        const QByteArray bytes = raw(f);
        return Utf8Field(bytes).value_or(EscapeOutsideText(bytes, 60));
    }
    // The field, or `fallback` when the file has no such column or leaves it empty.
    QString text(Field f, const QString &fallback) const
    {
        const QString t = text(f);
        return t.isEmpty() ? fallback : t;
    }
    // The memory number, or nothing when the Location field is none.
    std::optional<int> location() const
    {
        // Only one to six plain digits: "-1", "1.0" and an empty field are not memory numbers.
        static const QRegularExpression number(QStringLiteral("^\\d{1,6}$"));
        const QString t = text(Location);
        return number.match(t).hasMatch() ? std::optional<int>(t.toInt()) : std::nullopt;
    }
    // The power in watts ("5.0W", "0.5 W"), or nothing when it is given otherwise.
    std::optional<double> watts() const
    {
        // Up to four digits, optional decimals and spaces, and W in either case: "25w" gives 25.0,
        // "High" gives nothing.
        static const QRegularExpression form(QStringLiteral("^(\\d{1,4}(?:\\.\\d*)?)\\s*W$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = form.match(text(Power));
        return m.hasMatch() ? std::optional<double>(m.captured(1).toDouble()) : std::nullopt;
    }
};

// A row that can be stored, before its power is settled (watts are judged
// against the whole file).
struct Candidate
{
    int line = 0;
    int location = 0;
    // Location plus the file's shift; it stays 0 when rows are read without locations.
    int channel = 0;
    std::array<QString, CellTable::ColumnCount> cells;   // columns 1..10; power once the file is read
    QString power;                // "High", "Low", or empty when given in watts
    // Used only when `power` is empty.
    double watts = 0.0;
    bool named = false;
};

// A row of the file read: a channel that can be stored, or why not.
struct RowRead
{
    int line = 0;
    // Set exactly when `reason` stays empty: every failure path of readRow writes a reason.
    std::optional<Candidate> candidate;
    QString reason;
};

// readHeader must run before any Row is read, because rows look up their columns through
// m_fieldOf.
class ChirpImporter
{
public:
    ChirpImporter(const Bands &bands, Language language) : m_bands(bands), m_language(language) {}

    // Reads the header and every row after it, in order. With `byLocation`
    // each row names its channel (Location); otherwise the rows are a sequence
    // and their locations are not read. False with the header's fault.
    bool readRows(const std::vector<CsvRecord> &records, bool byLocation, std::vector<RowRead> *rows,
                  CsvError *error);

private:
    bool readHeader(const CsvRecord &header, CsvError *error);
    // The candidate of a row, or the reason it cannot be stored. `shift` turns
    // a location into a channel number; without `byLocation` there is none.
    std::optional<Candidate> readRow(const Row &row, bool byLocation, int shift, QString *reason) const;
    bool readFrequencies(const Row &row, Candidate &c, QString *reason) const;
    bool readTones(const Row &row, Candidate &c, QString *reason) const;

    Bands m_bands;
    Language m_language;
    Tones m_tones;
    // The column index of each Field, or NoField; readHeader fills it and every Row reads it.
    std::array<int, FieldCount> m_fieldOf{};
};

bool ChirpImporter::readHeader(const CsvRecord &header, CsvError *error)
{
    // Resetting first means no column from an earlier header survives.
    m_fieldOf.fill(NoField);
    for (int i = 0; i < header.fields.size(); ++i) {
        // A name that is not UTF-8 becomes empty and so matches no field.
        const QString name = Utf8Field(header.fields.at(i)).value_or(QString());
        for (int f = 0; f < FieldCount; ++f) {
            if (name.compare(QLatin1String(kFieldNames[f]), Qt::CaseInsensitive) != 0)
                continue;
            // The same name twice, in any letter case (as "frequency" and "FREQUENCY"), is an
            // error, so neither column is chosen silently.
            if (m_fieldOf[f] != NoField) {
                *error = {header.line, QStringLiteral("column '%1' given twice").arg(kFieldNames[f])};
                return false;
            }
            m_fieldOf[f] = i;
        }
    }
    // The record's own error is checked after the names, so a doubled column is reported first.
    if (!header.error.isEmpty()) {
        *error = {header.line, header.error};
        return false;
    }
    // Frequency is the only required column; every other missing column reads as empty and takes
    // its default.
    if (m_fieldOf[Frequency] == NoField) {
        *error = {header.line, QStringLiteral("missing column 'Frequency'")};
        return false;
    }
    return true;
}

bool ChirpImporter::readFrequencies(const Row &row, Candidate &c, QString *reason) const
{
    qint64 rx = 0;
    const QString freqText = row.text(Frequency);
    switch (ReadMegahertz(freqText, &rx)) {
    case MegahertzRead::NotANumber:
        *reason = QStringLiteral("frequency %1 is not a number of MHz").arg(QuoteOutsideText(freqText));
        return false;
    case MegahertzRead::TooFine:
        *reason = QStringLiteral("%1 MHz is finer than the radio's 10 Hz steps").arg(EscapeOutsideText(freqText, 60));
        return false;
    case MegahertzRead::Ok:
        break;
    }
    // The receive frequency is checked before Duplex is read, so a receive frequency outside the
    // band is reported even when Duplex is bad as well.
    if (!FreqUnitsInBand(rx, Receive, m_bands)) {
        *reason = OutsideBandReason(shortMHz(rx), Receive, m_bands, m_language);
        return false;
    }

    const QString duplex = row.text(Duplex).toLower();
    std::optional<qint64> tx = rx;
    // Duplex matches in any case. 146.94 with "-" and Offset 0.6 gives transmit 146.34; with
    // "split", Offset is the transmit frequency itself.
    if (duplex == QLatin1String("+") || duplex == QLatin1String("-") || duplex == QLatin1String("split")) {
        qint64 offset = 0;
        // A missing or empty Offset counts as 0, so "+" without an offset transmits on the receive
        // frequency.
        const QString offsetText = row.text(Offset, QStringLiteral("0"));
        const MegahertzRead read = ReadMegahertz(offsetText, &offset);
        if (read != MegahertzRead::Ok) {
            *reason = QStringLiteral("Offset %1 is not a number of MHz in 10 Hz steps").arg(QuoteOutsideText(offsetText));
            return false;
        }
        tx = duplex == QLatin1String("+") ? rx + offset : duplex == QLatin1String("-") ? rx - offset : offset;
    } else if (duplex == QLatin1String("off")) {
        // The TxFreq cell is left empty and no transmit band check applies.
        tx.reset();
    } else if (!duplex.isEmpty()) {
        *reason = QStringLiteral("Duplex %1 is not empty, +, -, split or off").arg(QuoteOutsideText(row.text(Duplex)));
        return false;
    }
    // An empty Duplex keeps transmit equal to receive, which is still checked against the transmit
    // band.
    if (tx && !FreqUnitsInBand(*tx, Transmit, m_bands)) {
        *reason = OutsideBandReason(shortMHz(*tx), Transmit, m_bands, m_language);
        return false;
    }
    c.cells[Col::RxFreq] = FreqUnitsText(rx);
    c.cells[Col::TxFreq] = tx ? FreqUnitsText(*tx) : QString();
    return true;
}

bool ChirpImporter::readTones(const Row &row, Candidate &c, QString *reason) const
{
    // DtcsPolarity is checked only when a DCS field is used, so a malformed value in a CTCSS row
    // is accepted.
    const QString polarity = row.text(DtcsPolarity, QStringLiteral("NN")).toUpper();
    static const QRegularExpression polarityForm(QStringLiteral("^[NR]{2}$"));
    // The tone mode matches in any case, but CrossMode must match the map keys exactly.
    const QString mode = row.text(ToneMode).toLower();
    const QString cross = row.text(CrossMode, QStringLiteral("Tone->Tone"));

    // Which tone each way comes from, as field names; empty for none.
    Field txField = FieldCount;
    Field rxField = FieldCount;
    if (mode == QLatin1String("tone")) {
        txField = RToneFreq;
    } else if (mode == QLatin1String("tsql")) {
        txField = rxField = CToneFreq;
    } else if (mode == QLatin1String("dtcs")) {
        txField = rxField = DtcsCode;
    } else if (mode == QLatin1String("cross")) {
        // Only these seven pairs are accepted; any other name, such as "Tone->", is rejected
        // below.
        static const std::map<QString, std::pair<Field, Field>> crossModes = {
            {QStringLiteral("Tone->Tone"), {RToneFreq, CToneFreq}},
            {QStringLiteral("Tone->DTCS"), {RToneFreq, RxDtcsCode}},
            {QStringLiteral("DTCS->Tone"), {DtcsCode, CToneFreq}},
            {QStringLiteral("->Tone"), {FieldCount, CToneFreq}},
            {QStringLiteral("->DTCS"), {FieldCount, RxDtcsCode}},
            {QStringLiteral("DTCS->"), {DtcsCode, FieldCount}},
            {QStringLiteral("DTCS->DTCS"), {DtcsCode, RxDtcsCode}},
        };
        const auto found = crossModes.find(cross);
        if (found == crossModes.end()) {
            *reason = QStringLiteral("CrossMode %1 cannot be stored").arg(QuoteOutsideText(cross));
            return false;
        }
        std::tie(txField, rxField) = found->second;
    } else if (!mode.isEmpty()) {
        *reason = QStringLiteral("tone mode %1 cannot be stored").arg(QuoteOutsideText(row.text(ToneMode)));
        return false;
    }

    // The tone of one way; `way` 0 (transmit) or 1 (receive) picks its DCS polarity letter.
    const auto tone = [&](Field field, int way, QString *text) {
        if (field == FieldCount) {
            *text = NoToneText(m_language);
            return true;
        }
        if (field == RToneFreq || field == CToneFreq) {
            // A missing or empty CTCSS field counts as 88.5 Hz, the value export writes into
            // unused columns.
            const QString hz = row.text(field, QStringLiteral("88.5"));
            const std::optional<QString> t = m_tones.ctcss(hz);
            if (!t)
                *reason = QStringLiteral("tone %1 is not in the tone table").arg(EscapeOutsideText(hz, 60));
            *text = t.value_or(QString());
            return bool(t);
        }
        if (!polarityForm.match(polarity).hasMatch()) {
            *reason = QStringLiteral("DtcsPolarity %1 is not NN, NR, RN or RR").arg(QuoteOutsideText(polarity));
            return false;
        }
        const QString txCode = row.text(DtcsCode, QStringLiteral("023"));
        // RxDtcsCode falls back to DtcsCode, which falls back to "023". So a Tone->DTCS row with
        // DtcsCode 754 and no RxDtcsCode receives on 754.
        const QString code = field == RxDtcsCode ? row.text(RxDtcsCode, txCode) : txCode;
        // Letter 0 of the pair is transmit and letter 1 receive: in DTCS mode, "NR" with code 023
        // gives "D023N" out and "D023I" in.
        const std::optional<QString> t = m_tones.dcs(code, polarity.at(way));
        if (!t)
            *reason = QStringLiteral("DCS code %1 is not in the tone table").arg(EscapeOutsideText(code, 60));
        *text = t.value_or(QString());
        return bool(t);
    };
    // The receive tone is read only when the transmit tone succeeds, so the reason belongs to the
    // first direction that fails.
    return tone(txField, 0, &c.cells[Col::TxTone]) && tone(rxField, 1, &c.cells[Col::RxTone]);
}

std::optional<Candidate> ChirpImporter::readRow(const Row &row, bool byLocation, int shift, QString *reason) const
{
    Candidate c;
    c.line = row.record->line;
    // The line is set before this check, so even a record the CSV reader faulted reports its own
    // line.
    if (!row.record->error.isEmpty()) {
        *reason = row.record->error;
        return std::nullopt;
    }
    if (byLocation) {
        const std::optional<int> location = row.location();
        if (!location) {
            *reason = QStringLiteral("location %1 is not a memory number").arg(QuoteOutsideText(row.text(Location)));
            return std::nullopt;
        }
        c.location = *location;
        // With shift 1 (a file counting from 0), Location 0 becomes channel 1.
        c.channel = c.location + shift;
        if (c.channel > MemoryMap::LastChannel) {
            *reason = QStringLiteral("location %1 is beyond channel %2").arg(c.location).arg(MemoryMap::LastChannel);
            return std::nullopt;
        }
    }
    if (!readFrequencies(row, c, reason))
        return std::nullopt;

    // Mode defaults to FM. FM and NFM, in any case, map to bandwidth word 1 and word 0; every
    // other mode is rejected.
    const QString mode = row.text(Mode, QStringLiteral("FM"));
    if (mode.toUpper() == QLatin1String("FM") || mode.toUpper() == QLatin1String("NFM")) {
        c.cells[Col::Bandwidth] = BandwidthWord(mode.toUpper() == QLatin1String("FM") ? 1 : 0, m_language);
    } else {
        *reason = QStringLiteral("Mode %1 cannot be stored").arg(EscapeOutsideText(mode, 60));
        return std::nullopt;
    }
    if (!readTones(row, c, reason))
        return std::nullopt;

    // "S" becomes scan word 0, while "P" and empty both become scan word 1.
    const QString skip = row.text(Skip).toUpper();
    if (!skip.isEmpty() && skip != QLatin1String("S") && skip != QLatin1String("P")) {
        *reason = QStringLiteral("Skip %1 is not empty, S or P").arg(QuoteOutsideText(row.text(Skip)));
        return std::nullopt;
    }
    c.cells[Col::Scan] = ScanWord(skip == QLatin1String("S") ? 0 : 1, m_language);

    // A missing or empty Power counts as High. A value in watts leaves c.power empty until
    // readRows compares it with the file's strongest wattage.
    const QString power = row.text(Power, QStringLiteral("High"));
    if (power.compare(QLatin1String("High"), Qt::CaseInsensitive) == 0) {
        c.power = QStringLiteral("High");
    } else if (power.compare(QLatin1String("Low"), Qt::CaseInsensitive) == 0) {
        c.power = QStringLiteral("Low");
    } else if (const std::optional<double> watts = row.watts()) {
        c.watts = *watts;
    } else {
        *reason = QStringLiteral("Power %1 is neither High, Low nor watts").arg(QuoteOutsideText(power));
        return std::nullopt;
    }

    c.cells[Col::Lockout] = LockoutWord(0, m_language);
    c.cells[Col::Scrambler] = Tr(Texts::wordOff, m_language);
    // The check uses the raw bytes, so a name that is not UTF-8 still counts as named; a name of
    // only spaces does not.
    c.named = !row.raw(Name).trimmed().isEmpty();
    return c;
}

bool ChirpImporter::readRows(const std::vector<CsvRecord> &records, bool byLocation, std::vector<RowRead> *rows,
                             CsvError *error)
{
    rows->clear();
    if (records.empty()) {
        *error = {1, QStringLiteral("no header line")};
        return false;
    }
    if (!readHeader(records.front(), error))
        return false;

    // Files number memories from 0 or from 1, and give power in words or in
    // watts: both are properties of the whole file, skipped rows included.
    bool fromZero = false;
    double mostWatts = 0.0;
    // This pass covers rows that readRow will later reject, so a skipped row can still set the
    // shift or the strongest wattage.
    for (size_t i = 1; i < records.size(); ++i) {
        const Row row{&records[i], &m_fieldOf};
        // A single Location read as exactly 0 makes the whole file count from 0.
        fromZero = fromZero || (byLocation && row.location() == 0);
        mostWatts = std::max(mostWatts, row.watts().value_or(0.0));
    }
    // Locations 0, 1, 2 give shift 1 and channels 1, 2, 3; Locations 1, 2 keep shift 0.
    const int shift = fromZero ? 1 : 0;

    for (size_t i = 1; i < records.size(); ++i) {
        RowRead read;
        read.line = records[i].line;
        read.candidate = readRow(Row{&records[i], &m_fieldOf}, byLocation, shift, &read.reason);
        if (Candidate *c = read.candidate ? &*read.candidate : nullptr) {
            // In watts the strongest level of the file is High, every other Low.
            const bool high = c->power.isEmpty() ? c->watts >= mostWatts : c->power == QLatin1String("High");
            c->cells[Col::Power] = PowerWord(high ? 1 : 0, m_language);
        }
        rows->push_back(std::move(read));
    }
    return true;
}

} // namespace

bool IsChirpCsvHeader(const CsvRecord &header)
{
    // Only the presence of a Location column matters, compared on raw bytes in any case.
    for (const QByteArray &name : header.fields) {
        if (name.compare(kFieldNames[Location], Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ChirpExport FormatChirpCsv(const CellTable &table, Language language)
{
    ChirpExport out;
    QStringList header;
    for (const char *name : kFieldNames)
        header << QString::fromLatin1(name);
    QString text = header.join(QLatin1Char(',')) + QLatin1String("\r\n");

    const Tones tones;
    // Row 0 is never written; channel n is written as Location n, so reading the file back
    // (without a Location 0) returns each channel to n.
    for (int n = 1; n < CellTable::RowCount; ++n) {
        const QString rxText = table.cellText(n, Col::RxFreq);
        if (rxText.isEmpty())
            continue;
        const auto leaveOut = [&](const QString &reason) {
            out.leftOut << QStringLiteral("channel %1 left out: %2").arg(n).arg(reason);
        };
        qint64 rx = 0;
        qint64 tx = 0;
        const QString txText = table.cellText(n, Col::TxFreq);
        if (ReadMegahertz(rxText, &rx) != MegahertzRead::Ok
            || (!txText.isEmpty() && ReadMegahertz(txText, &tx) != MegahertzRead::Ok)) {
            leaveOut(QStringLiteral("its frequencies are not numbers of MHz in 10 Hz steps"));
            continue;
        }
        std::array<QString, 2> toneTexts;   // transmit, receive
        bool tonesOk = true;
        for (int way = 0; way < 2; ++way) {
            const QString cell = table.cellText(n, way == 0 ? Col::TxTone : Col::RxTone);
            // Only the no-tone word in `language` means no tone; any other text must be a tone
            // from the table.
            if (cell == NoToneText(language))
                continue;
            if (!tones.contains(cell)) {
                leaveOut(QStringLiteral("tone %1 is not in the tone table").arg(EscapeOutsideText(cell)));
                tonesOk = false;
                break;
            }
            toneTexts[way] = cell;
        }
        if (!tonesOk)
            continue;

        QString duplex;
        qint64 offset = 0;
        // Transmit 146.34 with receive 146.94 gives "-" and offset 0.600000. Transmit 435.0 with
        // receive 145.5 is 289.5 MHz apart, so it is written as a split with Offset 435.000000.
        // Equal frequencies leave Duplex empty.
        if (txText.isEmpty()) {
            duplex = QStringLiteral("off");
        } else if (tx != rx && std::abs(tx - rx) <= MaxOffsetUnits) {
            duplex = tx > rx ? QStringLiteral("+") : QStringLiteral("-");
            offset = std::abs(tx - rx);
        } else if (tx != rx) {
            duplex = QStringLiteral("split");
            offset = tx;
        }
        // The grid's commit reads any word but the narrow one as wide, and so on.
        const bool narrow = table.cellText(n, Col::Bandwidth) == BandwidthWord(0, language);
        const bool skipped = table.cellText(n, Col::Scan) == ScanWord(0, language);
        // Only the exact low word writes Low; every other cell text writes High.
        const bool low = table.cellText(n, Col::Power) == PowerWord(0, language);
        const QString lockout = table.cellText(n, Col::Lockout);
        if (lockout == LockoutWord(1, language) || lockout == LockoutWord(2, language))
            ++out.lockoutChannels;

        const std::array<QString, 7> toneFields = toneColumns(toneTexts[0], toneTexts[1]);
        QStringList row{QString::number(n), QString(), sixDecimals(rx), duplex, sixDecimals(offset)};
        for (const QString &field : toneFields)
            row << field;
        // TStep comes from the receive frequency. The five trailing empty fields fill Comment
        // through DVCODE, making 21 fields.
        row << (narrow ? QStringLiteral("NFM") : QStringLiteral("FM")) << tuningStep(rx)
            << (skipped ? QStringLiteral("S") : QString()) << (low ? QStringLiteral("Low") : QStringLiteral("High"))
            << QString() << QString() << QString() << QString() << QString();
        text += row.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    out.bytes = text.toUtf8();
    return out;
}

ChannelImport ParseChirpCsv(const std::vector<CsvRecord> &records, const QString &fileLabel, const Bands &bands,
                            Language language)
{
    ChannelImport import;
    import.layout = ChannelLayout::Chirp;
    const auto lineMessage = [&fileLabel](int line, const QString &reason) {
        return QStringLiteral("%1:%2: %3").arg(fileLabel).arg(line).arg(reason);
    };
    std::vector<RowRead> rows;
    CsvError error;
    if (!ChirpImporter(bands, language).readRows(records, true, &rows, &error)) {
        import.error = lineMessage(error.line, error.reason);
        return import;
    }

    // A zero entry marks a channel not yet taken, which relies on row line numbers being nonzero.
    std::array<int, CellTable::RowCount> lineOfChannel{};
    int named = 0;
    for (const RowRead &read : rows) {
        if (!read.candidate) {
            import.skipped << lineMessage(read.line, read.reason);
            continue;
        }
        const Candidate &c = *read.candidate;
        if (lineOfChannel[c.channel] != 0) {
            import.skipped << lineMessage(c.line, QStringLiteral("location %1 given twice (first on line %2)")
                                                      .arg(c.location)
                                                      .arg(lineOfChannel[c.channel]));
            continue;
        }
        lineOfChannel[c.channel] = c.line;
        // Power was already settled by readRows, so every column can be copied as it is.
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            import.rows.setCellText(c.channel, col, c.cells[col]);
        ++import.channelCount;
        named += c.named ? 1 : 0;
    }
    // Only stored channels count; skipped and duplicate rows add nothing here.
    if (named > 0)
        import.notes << QStringLiteral("%1: %2 channel names dropped: the radio has no channel names")
                            .arg(fileLabel)
                            .arg(named);
    return import;
}

bool ParseChirpRows(const std::vector<CsvRecord> &records, const Bands &bands, Language language,
                    std::vector<ChirpRow> *rows, CsvError *error)
{
    std::vector<RowRead> read;
    // Without byLocation, Location is never read and every candidate has channel 0, so no row is
    // checked for a duplicate.
    if (!ChirpImporter(bands, language).readRows(records, false, &read, error))
        return false;
    // The clear happens only after the header is read, so on failure the caller's vector is left
    // as it was.
    rows->clear();
    for (const RowRead &r : read) {
        ChirpRow row;
        row.line = r.line;
        row.reason = r.reason;
        if (r.candidate)
            row.cells = r.candidate->cells;
        rows->push_back(std::move(row));
    }
    return true;
}

CsvRecord ChirpCsvHeader(int columns)
{
    // The older layout: up to Mode, then TStep, Skip and Comment.
    static const std::vector<Field> older = {Location, Name, Frequency, Duplex, Offset, ToneMode, RToneFreq,
                                             CToneFreq, DtcsCode, DtcsPolarity, Mode, TStep, Skip, Comment};
    CsvRecord header;
    header.line = 0;
    // Any count other than 14 or FieldCount gives an empty header, which readHeader rejects as
    // missing Frequency.
    if (columns == int(older.size())) {
        for (const Field f : older)
            header.fields << QByteArray(kFieldNames[f]);
    } else if (columns == FieldCount) {
        for (const char *name : kFieldNames)
            header.fields << QByteArray(name);
    }
    return header;
}
