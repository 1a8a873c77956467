/*
 * Turns the lines of a logger file into staged rows; nothing here writes to the grid itself. The
 * constructor builds a lookup from each position of a cycle to the columns that take it, and
 * read() picks one of three parsers, each of which pulls lines from Lines and passes values
 * through placeAt into LoggerRows. A cycle that does not fit is reported in a box, where Cancel
 * ends the reading; a thrown error ends it as Failed. In both cases the rows staged until then
 * stay. Configuration, prompter and rows are held by reference and must outlive the reader.
 */
#include "grid/LoggerReader.h"

#include "platform/core/Prompter.h"
#include "platform/core/TrimBlanks.h"
#include "platform/core/VbError.h"
#include "platform/draw/Surface.h"

#include <QIODevice>

#include <array>
#include <cmath>
#include <limits>

namespace velm {

namespace {

// Positions within a line are 16-bit in layouts 2 and 3; a line of layout 1 is one value,
// held in memory up to this length.
constexpr qsizetype kMaxPositionedLine = std::numeric_limits<std::int16_t>::max();
// 16,777,216 characters. Without a bound, a file that holds no line feed would be gathered whole
// in the buffer.
constexpr qsizetype kMaxLine = qsizetype(1) << 24;

// Narrows with a range check, so that a row or cycle counter stops with error 6 at 32768 instead
// of wrapping round to -32768.
std::int16_t int16(long long v)
{
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        throw VbError(vberr::Overflow);
    return static_cast<std::int16_t>(v);
}

// A whole number of a start rule or a cycle number; error 13 for a text that is none (or
// one with a fraction), 6 beyond 16 bits.
std::int16_t wholeNumber(QStringView text)
{
    double d = 0;
    // Infinity equals its own floor, so it is the finiteness test that keeps it out.
    if (!parseNumber(text.toString(), d) || !std::isfinite(d) || d != std::floor(d))
        throw VbError(vberr::TypeMismatch);
    // Bounds the value before the cast, since converting a double outside the range of long long
    // is undefined. 40000 passes here and fails in int16 with the same error.
    if (std::fabs(d) > 1e6)
        throw VbError(vberr::Overflow);
    return int16(static_cast<long long>(d));
}

// Compares the parsed number, not the characters. A text that is no number gives false rather than
// an error, so blocks() can probe any line with it.
bool isNumber(QStringView text, int value)
{
    double d = 0;
    return parseNumber(text.toString(), d) && d == value;
}

// Filled on the first call and kept, so that take() decodes each byte by an index instead of a
// call to ansiChar.
const std::array<QChar, 256>& windows1252()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = ansiChar(i);
        return t;
    }();
    return table;
}

}  // namespace

QString importBoxTitle() { return QStringLiteral("MSFlexGrid / Importieren"); }

QString separatorText(const QString& configured)
{
    // Codes may repeat and mix with other characters: "<BLANK>;<TAB>" becomes blank, semicolon,
    // tab. Matching is case-sensitive, so "<tab>" stays as written.
    QString s = configured;
    s.replace(QStringLiteral("<BLANK>"), QStringLiteral(" "));
    s.replace(QStringLiteral("<TAB>"), QStringLiteral("\t"));
    return s;
}

// ------------------------------------------------------------------ staged rows

QStringList& LoggerRows::row(int r)
{
    // Rows come into being on demand: with first_ 2 and nothing staged, row(4) gives index 2 and
    // adds three rows. A later call that adds rows may move the storage, so the returned reference
    // must not be kept across it.
    const int index = r - first_;
    if (index < 0)
        throw VbError(vberr::SubscriptOutOfRange);
    // rows_ and touched_ grow together because touch() uses the same index in both. Rows added on
    // the way are not marked, only the requested one.
    while (count() <= index) {
        rows_.emplace_back(QStringList(cols_));
        touched_.push_back(0);
    }
    touch(index);
    return rows_[static_cast<std::size_t>(index)];
}

// Goes through row(), so a seeded row counts as touched. Texts beyond the staged columns are
// dropped, and columns beyond the texts keep what they hold.
void LoggerRows::seed(int r, const QStringList& texts)
{
    QStringList& target = row(r);
    for (int c = 0; c < cols_ && c < texts.size(); ++c)
        target[c] = texts[c];
}

void LoggerRows::set(int r, int col, const QString& text)
{
    // Checked before row() is called, so a bad column neither adds a row nor marks one.
    if (col < 0 || col >= cols_)
        throw VbError(vberr::SubscriptOutOfRange);
    row(r)[col] = text;
}

// The flag keeps a row from entering the list twice. The list holds grid row numbers, not indexes.
void LoggerRows::touch(int index)
{
    if (touched_[static_cast<std::size_t>(index)])
        return;
    touched_[static_cast<std::size_t>(index)] = 1;
    touchedList_.push_back(first_ + index);
}

// The flags must be cleared together with the list; otherwise a row changed again later would not
// be listed any more.
std::vector<int> LoggerRows::takeTouched()
{
    std::vector<int> out;
    out.swap(touchedList_);
    for (const int r : out)
        touched_[static_cast<std::size_t>(r - first_)] = 0;
    return out;
}

void LoggerRows::touchAll()
{
    for (int i = 0; i < count(); ++i)
        touch(i);
}

// ------------------------------------------------------------------ lines of the file

// The lines of a file, decoded as Windows-1252, without their CR LF or LF.
class LoggerReader::Lines {
public:
    Lines(QIODevice& file, qsizetype maxChars) : file_(file), max_(maxChars) {}

    // False behind the end of the file; error 6 for a line longer than allowed.
    bool next(QString& line)
    {
        for (;;) {
            // scanned_ remembers how far the search has come, so a line that spans several chunks
            // is not searched from its start each time.
            const qsizetype nl = buffer_.indexOf('\n', scanned_);
            if (nl >= 0) {
                take(line, nl);
                pos_ = nl + 1;
                scanned_ = pos_;
                return true;
            }
            scanned_ = buffer_.size();
            // Checked before more is read, so an unfinished line exceeds the limit by one chunk at
            // most.
            if (buffer_.size() - pos_ > max_)
                throw VbError(vberr::Overflow);
            if (end_) {
                if (pos_ >= buffer_.size())
                    return false;
                take(line, buffer_.size());  // the last line, without its line end
                pos_ = scanned_ = buffer_.size();
                return true;
            }
            // Drops the lines already handed out and moves both offsets back by the same amount:
            // pos_ 10 and scanned_ 25 become 0 and 15.
            buffer_.remove(0, pos_);
            scanned_ -= pos_;
            pos_ = 0;
            // An empty read marks the end, but the loop turns once more so that a last line
            // without a line feed is still handed out.
            const QByteArray chunk = file_.read(1 << 16);
            if (chunk.isEmpty())
                end_ = true;
            else
                buffer_.append(chunk);
        }
    }

private:
    void take(QString& line, qsizetype end)
    {
        qsizetype e = end;
        if (e > pos_ && buffer_[e - 1] == '\r')
            --e;
        // Needed besides the check in next(), which a line already complete in the buffer does not
        // pass through.
        if (e - pos_ > max_)
            throw VbError(vberr::Overflow);
        const std::array<QChar, 256>& table = windows1252();
        line.resize(e - pos_);
        QChar* out = line.data();
        for (qsizetype i = pos_; i < e; ++i)
            *out++ = table[static_cast<unsigned char>(buffer_[i])];
    }

    QIODevice& file_;
    const qsizetype max_;
    QByteArray buffer_;
    // Start of the line to be handed out next; the bytes before it are used up.
    qsizetype pos_ = 0;
    // No line feed lies between pos_ and this offset.
    qsizetype scanned_ = 0;
    bool end_ = false;
};

// ------------------------------------------------------------------ reading

LoggerReader::LoggerReader(const LoggerConfig& config, Prompter& prompter, LoggerRows& rows,
                           std::function<void()> beforeBox)
    : config_(config), prompter_(prompter), rows_(rows), beforeBox_(std::move(beforeBox))
{
    targetsAt_.resize(static_cast<std::size_t>(std::max<int>(config.ZL, 0)));
    // count may be larger than the channel table, so the smaller of the two bounds the loop.
    const int n = std::min<int>(config.count, static_cast<int>(config.channels.size()));
    for (int ch = 0; ch < n; ++ch) {
        const LoggerChannel& channel = config.channels[static_cast<std::size_t>(ch)];
        const Variant& p = channel.POSITION;
        if (p.isEmpty() || p.isNull() || p.isMissing() || !p.isNumberLike())
            continue;  // the channel takes nothing from the file
        double d = 0;
        try {
            d = p.toDouble();
        } catch (const VbError&) {
            continue;
        }
        // A negative position, or one behind the cycle, never comes up.
        if (d != std::floor(d) || d < 0 || d >= config.ZL)
            continue;
        // Several channels may share a position; each then gets the value in its own column.
        targetsAt_[static_cast<std::size_t>(d)].push_back(channel.target);
    }
}

// A position that no channel takes returns before set(), so it neither creates nor marks a row.
void LoggerReader::placeAt(int row, int pos, QStringView value)
{
    if (pos < 0 || pos >= static_cast<int>(targetsAt_.size()))
        return;
    const std::vector<std::int16_t>& targets = targetsAt_[static_cast<std::size_t>(pos)];
    if (targets.empty())
        return;
    const QString text = trimBlanks(value).toString();
    for (const std::int16_t col : targets)
        rows_.set(row, col, text);
}

bool LoggerReader::box(const QString& text)
{
    if (beforeBox_)
        beforeBox_();
    return prompter_.message(text, MsgButtons::OkCancel, MsgIcon::Exclamation, importBoxTitle()) == MsgResult::Ok;
}

bool LoggerReader::placeCycle(int row, QStringView text)
{
    const QString& tzs = config_.TZS;
    qsizetype from = 0;
    const int zl = config_.ZL;
    // Looks for ZL - 1 separators; any further ones stay inside the last value.
    for (int pos = 0; pos < zl - 1; ++pos) {
        const qsizetype at = text.indexOf(tzs, from);
        if (at < 0)
            return false;
        placeAt(row, pos, text.mid(from, at - from));
        from = at + tzs.size();
    }
    // The last value ends two characters before the end of the line or cycle text.
    const qsizetype length = text.size() - 2 - from;
    // With ZL 3 and TZS ";" the text "1;2;3xx" has 7 characters and the last value starts at 4, so
    // its length is 7 - 2 - 4 = 1 and "3" is placed. When nothing is left, an empty text is
    // placed, which clears what the column held.
    placeAt(row, zl - 1, length > 0 ? text.mid(from, length) : QStringView());
    return true;
}

LoggerReader::End LoggerReader::read(QIODevice& file)
{
    // ZL is the divisor and the loop bound in blocks(), so zero must not get that far.
    if (config_.ZL < 1)
        return End::Failed;
    try {
        Lines lines(file, config_.layout() == 1 ? kMaxLine : kMaxPositionedLine);
        switch (config_.layout()) {
        case 1: return blocks(lines);
        case 2: return lineCycles(lines);
        default: return oneLineCycles(lines);
        }
    } catch (const std::exception&) {
        return End::Failed;
    }
}

// pos is the line's place in its block: 0 the header, 1 the cycle number, from 2 on the values.
// expected is the cycle number due next. It is kept apart from row because the numbers may jump
// while the rows stay without gaps.
LoggerReader::End LoggerReader::blocks(Lines& lines)
{
    const int zl = config_.ZL;
    int pos = 0;
    std::int16_t expected = 0;
    QString line;
    if (!config_.KENZ1NR.trimmed().isEmpty()) {
        const std::int16_t n = wholeNumber(config_.KENZ1NR);
        if (n < 0)
            throw VbError(vberr::InvalidProcedureCall);
        // Skips whole blocks: two cycles of 10 lines pass over 20 lines, and cycle number 2 is due
        // next.
        for (long long i = 0, skip = static_cast<long long>(n) * zl; i < skip; ++i)
            if (!lines.next(line))
                return End::Normal;
        expected = n;
    } else if (!config_.KENZ1KZ.isEmpty()) {
        // j counts the lines before the marker. With ZL 10 and the marker on the 24th line, j is
        // 23: cycle 2 is expected and reading goes on at position 4 of its block.
        long long j = 0;
        for (;;) {
            if (!lines.next(line))
                return End::Normal;
            if (trimBlanks(QStringView(line)) == config_.KENZ1KZ)
                break;
            ++j;
        }
        expected = int16(j / zl);
        pos = static_cast<int>(j % zl) + 1;
        // A marker on the last line of a block: the data begin with the next block.
        if (pos >= zl) {
            // With ZL 10 and j 29 the position would be 10, so reading starts at position 0 of
            // cycle 3 instead.
            pos = 0;
            expected = int16(expected + 1);
        }
    }

    const int first = rows_.first();
    int row = first;
    for (;;) {
        // Only the first block may begin in its middle, as the start rule left it; a later one
        // begins at its header.
        if (row > first)
            pos = 0;
        while (pos < zl) {
            if (!lines.next(line))
                return End::Normal;
            QString value = trimBlanks(line);
            // A line that is not the block header (also one that is no number) is no cycle start.
            if (pos == 0 && !isNumber(value, zl - 1)) {
                if (!box(row == first
                             ? QStringLiteral("Elektronikvorgaben passen nicht zur Struktur der Elektronikdatei!")
                             : QStringLiteral("ZyklusNr. %1 der Elektronikdatei ist beschädigt!").arg(expected - 1)))
                    return End::Cancelled;
                expected = int16(expected + 1);
                if (row > first)
                    --row;  // the preceding cycle's row is written again
                // Passes over lines until one holds the block header again, which is where reading
                // can pick up the structure.
                do {
                    if (!lines.next(line))
                        return End::Normal;
                    value = trimBlanks(line);
                } while (!isNumber(value, zl - 1));
                placeAt(row, 0, value);
                pos = 1;
                // With ZL 1 the header is the whole block, so there is no cycle number to read.
                if (pos >= zl)
                    break;
                if (!lines.next(line))
                    return End::Normal;
                value = trimBlanks(line);
                const std::int16_t number = wholeNumber(value);
                // Counting up to a smaller number would never end.
                if (number < expected)
                    throw VbError(vberr::InvalidProcedureCall);
                // After damage the number found is taken over without a second box about missing
                // cycles.
                expected = number;
            } else if (pos == 1) {
                const std::int16_t number = wholeNumber(value);
                if (number < expected)
                    throw VbError(vberr::InvalidProcedureCall);
                // With 5 expected and 8 found, the box names cycle 4 as the last one before the
                // gap. After OK the count goes on from 8, and the gap leaves no empty rows.
                if (number > expected) {
                    if (!box(QStringLiteral("Es fehlen ein oder mehrere Zyklen nach ZyklusNr. %1 !").arg(expected - 1)))
                        return End::Cancelled;
                    expected = number;
                }
            }
            placeAt(row, pos, value);
            ++pos;
        }
        row = int16(row + 1);
        expected = int16(expected + 1);
    }
}

LoggerReader::End LoggerReader::lineCycles(Lines& lines)
{
    QString line;
    if (!config_.KENZ1NR.trimmed().isEmpty()) {
        const std::int16_t n = wholeNumber(config_.KENZ1NR);
        if (n < 0)
            throw VbError(vberr::InvalidProcedureCall);
        for (int i = 0; i < n; ++i)
            if (!lines.next(line))
                return End::Normal;
    } else if (!config_.KENZ1KZ.isEmpty()) {
        // The marker may stand anywhere in its line, unlike in blocks(), where the trimmed line
        // must equal it. The data begin on the following line.
        do {
            if (!lines.next(line))
                return End::Normal;
        } while (!line.contains(config_.KENZ1KZ));
    }
    // This layout carries no cycle numbers; the counter only serves the box and starts at 0 behind
    // the start rule.
    std::int16_t expected = 0;
    int row = rows_.first();
    for (;;) {
        if (!lines.next(line))
            return End::Normal;
        if (!placeCycle(row, line)) {
            // The next line is written into the same row.
            if (!box(QStringLiteral("ZyklusNr. %1 ist beschädigt!").arg(expected)))
                return End::Cancelled;
            expected = int16(expected + 1);
            continue;
        }
        row = int16(row + 1);
        expected = int16(expected + 1);
    }
}

// Works on the first line of the file alone; start and end are offsets into it.
LoggerReader::End LoggerReader::oneLineCycles(Lines& lines)
{
    QString line;
    if (!lines.next(line))
        return End::Normal;
    const QString& tzz = config_.TZZ;
    qsizetype start = 0;
    std::int16_t expected = 0;
    if (!config_.KENZ1NR.trimmed().isEmpty()) {
        const std::int16_t n = wholeNumber(config_.KENZ1NR);
        if (n < 0)
            throw VbError(vberr::InvalidProcedureCall);
        if (n == 0) {
            start = tzz.size();
        } else {
            for (int k = 0; k < n; ++k) {
                const qsizetype at = line.indexOf(tzz, start);
                if (at < 0)
                    return End::Normal;  // fewer cycles than skipped
                start = at + tzz.size();
            }
        }
        expected = n;
    } else if (!config_.KENZ1KZ.isEmpty()) {
        const qsizetype at = line.indexOf(config_.KENZ1KZ);
        if (at < 0)
            return End::Normal;  // no data behind a marker that never comes
        // One more character behind the marker is passed over: a two-character marker found at 3
        // gives start 6.
        start = at + config_.KENZ1KZ.size() + 1;
    }
    int row = rows_.first();
    for (;;) {
        // The cycle ends at the next separator from its second character on.
        const qsizetype end = start + 1 <= line.size() ? line.indexOf(tzz, start + 1) : -1;
        if (end < 0)
            return End::Normal;  // text behind the last separator is not a cycle
        if (placeCycle(row, QStringView(line).mid(start, end - start))) {
            row = int16(row + 1);
        } else if (!box(QStringLiteral("ZyklusNr. %1 ist beschädigt!").arg(expected))) {
            return End::Cancelled;
        }
        // Counts damaged cycles too, while row moves on only for a placed one, so the next good
        // cycle overwrites what a damaged one left.
        expected = int16(expected + 1);
        start = end + tzz.size();
    }
}

}  // namespace velm
