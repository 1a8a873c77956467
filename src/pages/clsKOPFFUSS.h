#pragma once
// The header and footer of a result page: title, record identifications, comment, project and
// page number at the top; developer and rights lines, date and time and operator at the
// bottom. It draws in the user units of its output object (the page window in twips on
// screen, the printer in millimetres on paper) and converts its millimetre values with
// factors it measures when the output object is set; the page frame's width and height come
// from a frame object, read when drawn.
//
// Errors of KOPFFUSSZEILE and of its text and font routines are reported in their own boxes
// through the session's prompter: OK goes on with the next statement, Cancel leaves.

#include "pages/FontSettings.h"
#include "platform/core/Variant.h"
#include "platform/draw/Surface.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class QWidget;

namespace velm {

class Prompter;
class Session;

class clsKOPFFUSS {
public:
    // The object whose scale width and height give the page frame, in the output object's
    // units: a surface, or a window's client area in twips.
    struct FrameObject {
        std::function<double()> scaleWidth;
        std::function<double()> scaleHeight;
        static FrameObject of(const Surface& surface);
        static FrameObject clientTwips(const QWidget& window);
    };

    explicit clsKOPFFUSS(Session& session);
    ~clsKOPFFUSS();
    clsKOPFFUSS(const clsKOPFFUSS&) = delete;
    clsKOPFFUSS& operator=(const clsKOPFFUSS&) = delete;

    // Keeps both objects, measures the millimetres per unit of EOBJEKT, sets all four margins
    // to 15 mm and the default font (Arial 8, black). Errors go to the caller (a scale of zero
    // width or height: VbError 11).
    void setAUSGABEOBJEKT(FrameObject RAHMENOBJEKT, Surface* EOBJEKT);

    const QString& BEARBEITER() const { return BEARBEITER_; }
    void setBEARBEITER(const QString& v) { BEARBEITER_ = v; }
    const QString& COPYRIGHT() const { return COPYRIGHT_; }
    void setCOPYRIGHT(const QString& v) { COPYRIGHT_ = v; }
    // Draw the page number in the header.
    bool EBOKFS() const { return EBOKFS_; }
    void setEBOKFS(bool v) { EBOKFS_ = v; }
    // The record identifications: an array element by element, any other value as the only
    // one (each converted to text; errors go to the caller).
    void setKENNZEICHNUNG(const Variant& v);
    // Date and time of day as days from 1899-12-30 (the fraction is the time).
    double DATUM() const { return DATUM_; }
    void setDATUM(double days) { DATUM_ = days; }
    const QString& KOMMENTAR() const { return KOMMENTAR_; }
    void setKOMMENTAR(const QString& v) { KOMMENTAR_ = v; }
    const QString& UEBERSCHRIFT() const { return UEBERSCHRIFT_; }
    void setUEBERSCHRIFT(const QString& v) { UEBERSCHRIFT_ = v; }
    const QString& PROGRAMMIERER() const { return PROGRAMMIERER_; }
    void setPROGRAMMIERER(const QString& v) { PROGRAMMIERER_ = v; }
    const QString& PROJEKT() const { return PROJEKT_; }
    void setPROJEKT(const QString& v) { PROJEKT_ = v; }
    // The margin of a side in mm: "oben", "unten", "links", "rechts" (exactly so); any other
    // side, also none, sets all four. Set after the output object (before it: VbError 11).
    void setRANDABSTAND(float millimetres, const QString& LAGE = QString());
    std::int16_t SEITE() const { return SEITE_; }
    void setSEITE(std::int16_t v) { SEITE_ = v; }
    std::int16_t SEITENANZAHL() const { return SEITENANZAHL_; }
    void setSEITENANZAHL(std::int16_t SEITEN) { SEITENANZAHL_ = SEITEN; }
    // 1 English, otherwise German.
    std::int16_t SPRACHE() const { return SPRACHE_; }
    void setSPRACHE(std::int16_t v) { SPRACHE_ = v; }
    double UHRZEIT() const { return UHRZEIT_; }
    void setUHRZEIT(double days) { UHRZEIT_ = days; }

    // Draws header and footer with the current settings; neither clears the output object
    // nor changes the settings.
    void KOPFFUSSZEILE();

    // The word before the identifications and the identifications as the last draw joined
    // them.
    const QString& KENNWORT() const { return KENNWORT_; }
    const QString& KENNLISTE() const { return KENNLISTE_; }

private:
    Surface& out() const;
    Prompter& prompter() const;
    bool english() const;
    // The identifications joined as far as they fit beside the word, at the current font.
    QString recordList() const;
    void SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART = {}, std::int16_t SCHRIFTGROESSE = 0, bool FETT = false,
                              bool UNTERSTRICHEN = false, bool KURSIV = false, VbColor FARBE = 0);
    // ARX 0 left, 1 centre; ARY 0 top, 2 lower edge.
    void TEXT(float x, float y, const QString& text, std::int16_t ARX, std::int16_t ARY);

    Session& session_;
    Surface* surface_ = nullptr;
    FrameObject frame_;
    QString BEARBEITER_, COPYRIGHT_, KOMMENTAR_, UEBERSCHRIFT_, PROGRAMMIERER_;
    QString PROJEKT_ = QStringLiteral("TE0000.00");
    bool EBOKFS_ = true;
    double DATUM_ = 0, UHRZEIT_ = 0;
    std::int16_t SEITE_ = 1, SEITENANZAHL_ = 1, SPRACHE_ = 3;

    FontCache SCHRIFTEN_;
    float MMFAKTORX_ = 0, MMFAKTORY_ = 0;
    std::array<float, 4> RAENDER_{};  // top, bottom, left, right, in units of the output object
    QStringList KENNUNGEN_ = {QString()};
    QString KENNWORT_ = QStringLiteral("Datensatz ");
    QString KENNLISTE_;
};

}  // namespace velm
