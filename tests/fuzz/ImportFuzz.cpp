// libFuzzer target of the logger import: the reading of a file in any of the three layouts
// and the conversion of what it read. The first bytes of an input choose the configuration
// (layout, positions per cycle, start rule, separators, date and time layouts, channels and
// the answers given in the boxes); the rest is the file. Built and run by run-import-fuzz.sh.
#include "grid/LoggerConversion.h"
#include "grid/LoggerReader.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/Prompter.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace velm;

namespace {

constexpr int kCols = 6;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    template <class T>
    const T& pick(std::initializer_list<T> items)
    {
        return items.begin()[next() % items.size()];
    }
    QByteArray rest() const { return QByteArray(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(size_ - pos_)); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Answers OK or Cancel by the bits of one byte, in turn.
class FuzzPrompter : public Prompter {
public:
    explicit FuzzPrompter(std::uint8_t answers) : answers_(answers) {}
    MsgResult message(const QString&, MsgButtons, MsgIcon, const QString&) override
    {
        const bool ok = (answers_ >> (boxes_++ % 8)) & 1;
        return ok ? MsgResult::Ok : MsgResult::Cancel;
    }
    QString input(const QString&, const QString&, const QString&) override { return QString(); }

private:
    std::uint8_t answers_;
    int boxes_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    LocaleInfo::setCurrent(LocaleInfo(QStringLiteral("de"), (in.next() & 1) ? QLatin1Char(',') : QLatin1Char('.')));

    LoggerConfig config;
    const int layout = in.next() % 3;
    config.ZL = static_cast<std::int16_t>(in.next() % 12 + 1);
    switch (in.next() % 4) {
    case 1: config.KENZ1NR = QString::number(in.next() % 8); break;
    case 2: config.KENZ1NR = QStringLiteral("x"); break;
    case 3: config.KENZ1KZ = in.pick({QStringLiteral("Beginn"), QStringLiteral("#"), QStringLiteral("4")}); break;
    default: break;
    }
    if (layout >= 1)
        config.TZS = separatorText(in.pick({QStringLiteral("<TAB>"), QStringLiteral(";"), QStringLiteral("<BLANK>"),
                                            QStringLiteral(";;")}));
    if (layout == 2)
        config.TZZ = separatorText(in.pick({QStringLiteral("#"), QStringLiteral("\r"), QStringLiteral("##")}));
    config.DATUM = in.pick({QString(), QStringLiteral("TT.MM.JJJJ"), QStringLiteral("JJ-MM-TT"), QStringLiteral("TT.MM")});
    config.UHRZEIT = in.pick({QString(), QStringLiteral("hh:mm:ss"), QStringLiteral("hhmmss"), QStringLiteral("mm")});
    const int channels = in.next() % 8;
    config.channels.resize(static_cast<std::size_t>(channels));
    config.count = channels;
    for (LoggerChannel& ch : config.channels) {
        const std::uint8_t p = in.next();
        ch.POSITION = p == 255 ? Variant::null() : Variant::integer(static_cast<std::int16_t>(static_cast<std::int8_t>(p) % 14));
        ch.target = static_cast<std::int16_t>(in.next() % kCols);
        ch.PRAEFIX = QString(in.next() % 3, QLatin1Char('T'));
        ch.SUFFIX = QString(in.next() % 3, QLatin1Char('C'));
        ch.FAKTOR = in.pick({1.0f, 2.0f, 0.5f, -1e30f});
    }
    FuzzPrompter prompter(in.next());

    QByteArray file = in.rest();
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    LoggerRows rows(1, kCols);
    LoggerReader reader(config, prompter, rows, [&] { rows.takeTouched(); });
    if (reader.read(buffer) == LoggerReader::End::Normal) {
        const std::vector<int> types{0, 0, 0, 0, 4, 5};
        convertLoggerRows(rows, config, types, 4, 5, prompter);
    }
    return 0;
}
