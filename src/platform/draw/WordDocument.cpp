#include "platform/draw/WordDocument.h"

#include "platform/core/ProcessStarter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QUrl>

namespace velm {

namespace {
// The text width of a portrait A4 page with 2 cm margins (17 cm), in the writer's pixels
// (96 to the inch).
constexpr double kTextWidthPx = 17.0 / 2.54 * 96.0;
}  // namespace

WordDocument::WordDocument()
    : document_(std::make_unique<QTextDocument>()), cursor_(std::make_unique<QTextCursor>(document_.get()))
{
}

WordDocument::~WordDocument() = default;

void WordDocument::typeText(const QString& text)
{
    cursor_->movePosition(QTextCursor::End);
    cursor_->insertText(text);
}

void WordDocument::typeParagraph()
{
    cursor_->movePosition(QTextCursor::End);
    cursor_->insertBlock();
}

void WordDocument::pastePicture(const QImage& picture, const QString& name)
{
    if (picture.isNull())
        return;
    // The resource name is unique in the document, so two pictures of the same name stay two.
    const QString resource = name.isEmpty() ? QStringLiteral("Bild%1").arg(++pictures_) : name;
    QString unique = resource;
    for (int i = 2; document_->resource(QTextDocument::ImageResource, QUrl(unique)).isValid(); ++i)
        unique = resource + QLatin1Char('-') + QString::number(i);
    document_->addResource(QTextDocument::ImageResource, QUrl(unique), picture);
    QTextImageFormat f;
    f.setName(unique);
    f.setQuality(100);  // lossless (PNG) in the file
    const double scale = std::min(1.0, kTextWidthPx / picture.width());
    f.setWidth(picture.width() * scale);
    f.setHeight(picture.height() * scale);
    cursor_->movePosition(QTextCursor::End);
    cursor_->insertImage(f);
}

bool WordDocument::save(const QString& path)
{
    // Written in memory first (the writer closes its device), then as a whole: the file
    // appears only complete, and a failed write leaves nothing behind.
    QBuffer bytes;
    QTextDocumentWriter writer(&bytes, "ODF");
    if (!writer.write(document_.get()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data()) != bytes.size() || !file.commit())
        return false;
    path_ = QFileInfo(path).absoluteFilePath();
    return true;
}

bool WordDocument::show() const { return !path_.isEmpty() && ProcessStarter::openDocument(path_); }

QString WordDocument::freshPath(const QString& folder, const QString& stem)
{
    const QDir dir(folder);
    for (int i = 1;; ++i) {
        const QString file = dir.filePath(stem + QLatin1Char('-') + QString::number(i) + QStringLiteral(".odt"));
        if (!QFileInfo::exists(file))
            return file;
    }
}

}  // namespace velm
