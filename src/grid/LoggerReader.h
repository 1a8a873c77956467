#pragma once
// Reading a data-logger text file into rows of texts by a logger configuration. A file is
// read line by line (Windows-1252, lines ending in CR LF or LF) in one of three layouts:
//   1  TZS empty:            a cycle is a block of ZL lines: the block header ZL - 1, the cycle
//                            number, then one value per line;
//   2  TZS set, TZZ empty:   a cycle is one line of ZL values separated by TZS;
//   3  TZS and TZZ set:      the cycles are the texts between the separators TZZ of the first
//                            line, each of ZL values separated by TZS.
// The values of one cycle go into one row, at the columns of the channels whose position they
// hold. Damaged and missing cycles are reported in a box (OK goes on, Cancel ends the reading).

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

namespace velm {

class Prompter;

// One channel of a configuration: the grid column it fills and how its values are cleaned.
struct LoggerChannel {
    QString SPALTE;       // key of the target column
    Variant POSITION;     // position within a cycle, counted from 0; Empty or Null: none
    QString PRAEFIX;      // characters cut from the start of a value
    QString SUFFIX;       // characters cut from its end
    float FAKTOR = 1.0f;  // multiplier of the values
    QString FORMAT;       // kept with the channel, not used by the import
    std::int16_t target = 0;  // grid column of the channel
};

struct LoggerConfig {
    std::int16_t ZL = 0;  // positions of one cycle
    QString DATUM;        // layout of the date texts ("TT", "MM", "JJJJ" or "JJ")
    QString UHRZEIT;      // layout of the time texts ("hh", "mm", "ss")
    QString KENZ1NR;      // start rule by count: cycles skipped at the start
    QString KENZ1KZ;      // start rule by marker: the data follow this text
    QString TZS;          // value separator (codes already replaced)
    QString TZZ;          // cycle separator (codes already replaced)
    // Channel table from 0 to the largest channel number; the first `count` are placed.
    std::vector<LoggerChannel> channels;
    int count = 0;

    int layout() const { return TZS.isEmpty() ? 1 : TZZ.isEmpty() ? 2 : 3; }
};

// "<BLANK>" stands for one blank, "<TAB>" for the tab character.
QString separatorText(const QString& configured);

// The title of every box of the import.
QString importBoxTitle();

// The rows of an import, held as texts until they go into the grid: row r of the grid is
// element r - first. Rows touched since the last take() are remembered.
class LoggerRows {
public:
    LoggerRows(int first, int cols) : first_(first), cols_(cols) {}

    int first() const { return first_; }
    int cols() const { return cols_; }
    int count() const { return static_cast<int>(rows_.size()); }
    // Grid row number of the last row (first - 1 while there is none).
    int last() const { return first_ + count() - 1; }

    // Row r of the grid; rows up to it are added (empty) when they do not exist yet.
    QStringList& row(int r);
    const QStringList& at(int r) const { return rows_[static_cast<std::size_t>(r - first_)]; }
    // Gives the staged row r its present texts (the grid row that an import overwrites).
    void seed(int r, const QStringList& texts);
    void set(int r, int col, const QString& text);

    // The rows touched since the last call, in the order first touched.
    std::vector<int> takeTouched();
    // Marks every row as touched (after a pass that may change any of them).
    void touchAll();

private:
    void touch(int index);

    int first_;
    int cols_;
    std::vector<QStringList> rows_;
    std::vector<char> touched_;
    std::vector<int> touchedList_;
};

class LoggerReader {
public:
    enum class End { Normal, Cancelled, Failed };

    // beforeBox runs before every box, so that the rows read so far can be shown behind it.
    LoggerReader(const LoggerConfig& config, Prompter& prompter, LoggerRows& rows,
                 std::function<void()> beforeBox = {});

    // Reads the open file to its end. Normal: the file was read to its normal end; Cancelled:
    // the user ended it in a box; Failed: a run-time error ended it (no box).
    End read(QIODevice& file);

private:
    class Lines;

    void placeAt(int row, int pos, QStringView value);
    bool box(const QString& text);  // true for OK
    // Cuts the ZL values of one line or cycle text and places them; false when a value
    // separator is missing (the values before it stay placed).
    bool placeCycle(int row, QStringView text);
    End blocks(Lines& lines);
    End lineCycles(Lines& lines);
    End oneLineCycles(Lines& lines);

    const LoggerConfig& config_;
    Prompter& prompter_;
    LoggerRows& rows_;
    std::function<void()> beforeBox_;
    // Channels by position: for each position of a cycle, the target columns that take it.
    std::vector<std::vector<std::int16_t>> targetsAt_;
};

}  // namespace velm
