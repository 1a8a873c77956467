// The word-processor document: written as an ODF text with the typed text and the pasted
// pictures (real PNG files of their size), under a fresh name, handed to the desktop.
#include "platform/draw/WordDocument.h"

#include "platform/draw/OdfFile.h"
#include "platform/core/ProcessStarter.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace velm;
using namespace velm::test;

namespace {

QImage pictureOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(10, 10, 40, 20, colour);
    return image;
}

// The text, the pictures by name and their files as PNG of their own pixels, in order.
TEST(WordDocument, WritesTextAndPicturesAsOdfText)
{
    const QImage page = pictureOf({907, 491}, Qt::darkBlue), small = pictureOf({60, 40}, Qt::red);
    WordDocument doc;
    doc.typeText("picBILD11");
    doc.typeParagraph();
    doc.pastePicture(page, "picBILD11");
    doc.typeParagraph();
    doc.typeText("picZWEI");
    doc.typeParagraph();
    doc.pastePicture(small, "picBILD11");  // the same name twice stays two pictures
    doc.typeParagraph();
    const QString file = QDir(tempDir()).filePath("Word-1.odt");
    ASSERT_TRUE(doc.save(file));
    EXPECT_EQ(doc.path(), file);

    const QStringList members = zipMembers(file);
    ASSERT_FALSE(members.isEmpty());
    EXPECT_EQ(members.first(), "mimetype");
    EXPECT_EQ(zipMember(file, "mimetype"), "application/vnd.oasis.opendocument.text");
    const QString content = QString::fromUtf8(zipMember(file, "content.xml"));
    const qsizetype first = content.indexOf("picBILD11<"), second = content.indexOf("picZWEI<");
    EXPECT_GE(first, 0) << content.toStdString();
    EXPECT_GT(second, first);
    EXPECT_TRUE(content.contains("draw:name=\"picBILD11\""));
    EXPECT_TRUE(content.contains("draw:name=\"picBILD11-2\""));

    // Each picture's member, as content.xml links it, in the order of the text.
    QStringList links;
    for (qsizetype at = 0; (at = content.indexOf("xlink:href=\"", at)) >= 0;) {
        at += 12;
        links << content.mid(at, content.indexOf('"', at) - at);
    }
    ASSERT_EQ(links.size(), 2) << content.toStdString();
    const QImage shown[] = {page, small};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(members.contains(links[i])) << links[i].toStdString();
        const QByteArray bytes = zipMember(file, links[i]);
        EXPECT_TRUE(bytes.startsWith("\x89PNG")) << links[i].toStdString();
        const QImage read = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(read, shown[i]);
    }
    // The page is shown within the text width of a portrait page, the small one at its size.
    EXPECT_TRUE(content.contains("svg:width=\"45pt\"")) << content.toStdString();
}

// An empty document is a valid file too; a file that cannot be written leaves nothing.
TEST(WordDocument, SavesEmptyAndFailsCleanly)
{
    WordDocument empty;
    const QString file = QDir(tempDir()).filePath("leer.odt");
    ASSERT_TRUE(empty.save(file));
    EXPECT_TRUE(zipMembers(file).contains("content.xml"));

    WordDocument doc;
    doc.typeText("x");
    const QString missing = QDir(tempDir()).filePath("fehlt/Word-1.odt");
    EXPECT_FALSE(doc.save(missing));
    EXPECT_TRUE(doc.path().isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

// The hand-off asks the desktop for the saved file; its refusal and an unsaved document fail.
TEST(WordDocument, HandsTheSavedFileToTheDesktop)
{
    WordDocument doc;
    EXPECT_FALSE(doc.show());
    EXPECT_TRUE(ProcessStarter::requests().empty());

    const QString file = QDir(tempDir()).filePath("Word-1.odt");
    ASSERT_TRUE(doc.save(file));
    EXPECT_TRUE(doc.show());
    ASSERT_EQ(ProcessStarter::requests().size(), 1u);
    EXPECT_EQ(ProcessStarter::requests()[0].program, file);
    EXPECT_TRUE(ProcessStarter::requests()[0].document);

    ProcessStarter::setRecording(true, false);
    EXPECT_FALSE(doc.show());
}

TEST(WordDocument, FreshPathTakesTheFirstFreeNumber)
{
    const QDir dir(tempDir());
    EXPECT_EQ(WordDocument::freshPath(dir.path(), "Word"), dir.filePath("Word-1.odt"));
    for (const char* taken : {"Word-1.odt", "Word-2.odt", "Word-4.odt"}) {
        QFile f(dir.filePath(taken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(WordDocument::freshPath(dir.path(), "Word"), dir.filePath("Word-3.odt"));
}

}  // namespace
