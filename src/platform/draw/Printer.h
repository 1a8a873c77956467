#pragma once
// The session's printer: a Surface on a QPrinter, A4 landscape with the whole sheet as its
// drawing area. A document starts with the first output and is finished by endDoc() (or
// thrown away by killDoc()). Where the machine has no printer, or when asked to, it writes a
// PDF file: the pages go into a temporary file beside it, which replaces the PDF only when
// the document is complete, so a cancelled document leaves no half-written file.

#include "platform/draw/PainterSurface.h"

#include <QString>

#include <memory>

class QPrinter;

namespace velm {

class Printer : public PainterSurface {
public:
    enum Orientation { Portrait = 1, Landscape = 2 };
    static constexpr int PaperLetter = 1;
    static constexpr int PaperA3 = 8;
    static constexpr int PaperA4 = 9;

    // The system's default printer; a PDF file at `pdfPath` where there is none.
    explicit Printer(const QString& pdfPath);
    // Always a PDF file (tests, machines without a printer).
    static std::unique_ptr<Printer> pdf(const QString& pdfPath);
    // Ends a document that was not finished by throwing it away.
    ~Printer() override;

    bool isPrinter() const override { return true; }

    // The QPrinter itself, for the print dialog.
    QPrinter& qprinter() { return *printer_; }
    bool printsToFile() const;
    QString deviceName() const;
    // The PDF file a file printer writes.
    QString outputFileName() const { return pdfPath_; }
    void setOutputFileName(const QString& path);

    // Paper size (PaperA4, PaperA3, PaperLetter) and orientation; set before the first output.
    int paperSize() const { return paper_; }
    void setPaperSize(int paper);
    int orientation() const { return orientation_; }
    void setOrientation(int o);

    // Pages of the open document (0 while none is open).
    int page() const { return page_; }
    bool documentOpen() const { return painterActive(); }
    // Ends the page and starts the next (opening the document when none is open).
    void newPage() override;
    // Finishes the document: the pages go to the printer or the PDF file. False when the PDF
    // file could not be written.
    bool endDoc();
    // Throws the open document away.
    void killDoc();

protected:
    void beforeBegin() override;

private:
    Printer(const QString& pdfPath, bool forcePdf);
    void applyLayout();
    QString partPath() const { return pdfPath_ + QStringLiteral(".part"); }

    std::unique_ptr<QPrinter> printer_;
    QString pdfPath_;
    int paper_ = PaperA4;
    int orientation_ = Landscape;
    int page_ = 0;
};

}  // namespace velm
