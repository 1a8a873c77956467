#pragma once
// A new word-processor document, typed into as an automation client types into one: text and
// paragraph marks at the end, pictures pasted there. It is written as an ODF text document
// (which LibreOffice and Word open) and then handed to the desktop's word processor.

#include <QString>

#include <memory>

class QImage;
class QTextCursor;
class QTextDocument;

namespace velm {

class WordDocument {
public:
    WordDocument();
    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    // Text at the end of the document.
    void typeText(const QString& text);
    // A paragraph mark: what follows starts a new paragraph.
    void typeParagraph();
    // A picture at the end of the document, named `name` in the file. It keeps its pixels; it
    // is shown no wider than the text of a portrait A4 page.
    void pastePicture(const QImage& picture, const QString& name);

    // Writes the document as ODF text; false when the file could not be written.
    bool save(const QString& path);
    // Hands the saved file to the desktop's word processor; false when it was not taken.
    bool show() const;
    // The saved file (empty before save()).
    const QString& path() const { return path_; }

    // A file in `folder` that does not exist yet: stem-1.odt, stem-2.odt, ...
    static QString freshPath(const QString& folder, const QString& stem);

    const QTextDocument& document() const { return *document_; }

private:
    std::unique_ptr<QTextDocument> document_;
    std::unique_ptr<QTextCursor> cursor_;
    QString path_;
    int pictures_ = 0;
};

}  // namespace velm
