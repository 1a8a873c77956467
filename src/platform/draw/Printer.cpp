/*
 * Prints through a QPrinter, on a system printer or into a PDF file. The first drawing call, or
 * newPage(), opens the document by way of painter() and beforeBegin(); endDoc() completes it and
 * killDoc() discards it. A PDF is written to partPath() and takes its final name only in endDoc(),
 * so a discarded document leaves an earlier file in place.
 */
#include "platform/draw/Printer.h"

#include "platform/core/VbError.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace velm {

namespace {
bool hasSystemPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }
}  // namespace

Printer::Printer(const QString& pdfPath) : Printer(pdfPath, !hasSystemPrinter()) {}

Printer::Printer(const QString& pdfPath, bool forcePdf)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), pdfPath_(pdfPath)
{
    if (forcePdf) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath_);
    }
    // Set before setPagedDevice(), which copies the device's resolution for its conversions to
    // pixels.
    printer_->setResolution(600);
    printer_->setFullPage(true);
    setPagedDevice(printer_.get());
    // setPagedDevice() has forced A4 landscape; this puts the printer's own paper and orientation
    // in place.
    applyLayout();
}

std::unique_ptr<Printer> Printer::pdf(const QString& pdfPath)
{
    return std::unique_ptr<Printer>(new Printer(pdfPath, true));
}

Printer::~Printer()
{
    if (documentOpen())
        killDoc();
}

bool Printer::printsToFile() const { return printer_->outputFormat() == QPrinter::PdfFormat; }

QString Printer::deviceName() const
{
    return printsToFile() ? QStringLiteral("PDF") : printer_->printerName();
}

void Printer::setOutputFileName(const QString& path)
{
    pdfPath_ = path;
    if (printsToFile() && !documentOpen())
        printer_->setOutputFileName(path);
}

void Printer::applyLayout()
{
    QPageSize size(QPageSize::A4);
    if (paper_ == PaperA3)
        size = QPageSize(QPageSize::A3);
    else if (paper_ == PaperLetter)
        size = QPageSize(QPageSize::Letter);
    QPageLayout layout(size, orientation_ == Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    printer_->setPageLayout(layout);
}

void Printer::setPaperSize(int paper)
{
    if (paper != PaperA4 && paper != PaperA3 && paper != PaperLetter)
        throw VbError(vberr::InvalidPropertyValue);
    paper_ = paper;
    applyLayout();
}

void Printer::setOrientation(int o)
{
    if (o != Portrait && o != Landscape)
        throw VbError(vberr::InvalidPropertyValue);
    orientation_ = o;
    applyLayout();
}

void Printer::beforeBegin()
{
    // The print dialog may have changed the output file; the document goes to a temporary
    // file beside it.
    if (printsToFile()) {
        // A name equal to partPath() was set by this class, not chosen in the dialog, and must not
        // become the final path.
        if (!printer_->outputFileName().isEmpty() && printer_->outputFileName() != partPath())
            pdfPath_ = printer_->outputFileName();
        if (pdfPath_.isEmpty())
            throw VbError(vberr::PathNotFound, QStringLiteral("Keine Ausgabedatei für den Druck angegeben"));
        QFile::remove(partPath());
        printer_->setOutputFileName(partPath());
    }
    page_ = 1;
}

// With no document open beforehand the first sheet stays empty: page_ becomes 1 in beforeBegin()
// and 2 here.
void Printer::newPage()
{
    painter();  // opens the document when none is open
    printer_->newPage();
    ++page_;
}

bool Printer::endDoc()
{
    if (!documentOpen())
        return true;
    flush();
    page_ = 0;
    if (!printsToFile())
        return true;
    printer_->setOutputFileName(pdfPath_);
    // QFile::rename() does not overwrite, so the old file has to go first; if it cannot be
    // removed, the new document is dropped and the old one stays.
    if (QFile::exists(pdfPath_) && !QFile::remove(pdfPath_)) {
        QFile::remove(partPath());
        return false;
    }
    return QFile::rename(partPath(), pdfPath_);
}

void Printer::killDoc()
{
    if (!documentOpen())
        return;
    // Abort before the painter ends, since ending it would hand the job to the printer.
    if (!printsToFile())
        printer_->abort();
    flush();
    page_ = 0;
    if (printsToFile()) {
        QFile::remove(partPath());
        printer_->setOutputFileName(pdfPath_);
    }
}

}  // namespace velm
