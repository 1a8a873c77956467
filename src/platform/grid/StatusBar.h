#pragma once
// A status bar of numbered panels (1 to n) along the bottom of a window. Each panel shows one
// line of plain text with its tool tip, a bevel and a sizing rule:
// - AutoSize::None: the panel keeps its Width;
// - AutoSize::Spring: the panel takes the width the others leave, never below its MinWidth
//   (several springs share it equally);
// - AutoSize::Contents: the panel grows to its text, never below its MinWidth.
// Widths, lefts and mouse positions are in twips (15 to the pixel). Hidden panels take no room;
// a hidden panel's Left is the place where it would start. Nothing is drawn by hand: each panel
// is a label whose frame style gives its bevel. A text is measured once (again only when it,
// the font or the bevel changes); a bar not yet shown places its panels when it is shown or
// asked for them, so that building it costs no text measuring.

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace velm {

class StatusBar : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None = 0, Inset = 1, Raised = 2 };
    enum class AutoSize { None = 0, Spring = 1, Contents = 2 };

    explicit StatusBar(int panelCount, QWidget* parent = nullptr);
    ~StatusBar() override;

    int panelCount() const { return static_cast<int>(panels_.size()); }

    // Panel properties; a panel number outside 1..panelCount() throws VbError 9 (subscript).
    QString text(int panel) const;
    void setText(int panel, const QString& text);
    QString toolTipText(int panel) const;
    void setToolTipText(int panel, const QString& text);
    bool panelVisible(int panel) const;
    void setPanelVisible(int panel, bool visible);
    Bevel bevel(int panel) const;
    void setBevel(int panel, Bevel bevel);
    AutoSize autoSize(int panel) const;
    void setAutoSize(int panel, AutoSize autoSize);
    int minWidth(int panel) const;
    void setMinWidth(int panel, int twips);
    // The width the panel has now (its set Width for AutoSize::None).
    double panelWidth(int panel) const;
    void setPanelWidth(int panel, int twips);
    // Left edge of the panel in the bar, in twips.
    double panelLeft(int panel) const;

    // The visible panel under x (twips from the bar's left edge); 0 when there is none.
    int panelAt(double xTwips) const;

    // The label that shows a panel (tests, look).
    QLabel* panelLabel(int panel) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click (press and release of the left button) on a visible panel.
    void PanelClick(int panel);
    // Any mouse press on the bar: button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl,
    // 4 Alt; x and y in twips from the bar's top-left corner.
    void MouseDown(int button, int shift, float x, float y);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Panel {
        QLabel* label = nullptr;
        QString text;
        QString toolTip;
        bool visible = true;
        Bevel bevel = Bevel::Inset;
        AutoSize autoSize = AutoSize::None;
        int minWidth = 0;
        int width = 1440;
        double actualLeft = 0;
        double actualWidth = 1440;
        // The width the text needs (twips), measured once per text, font and bevel; < 0: not yet.
        mutable double measured = -1;
    };

    Panel& at(int panel);
    const Panel& at(int panel) const;
    double contentsWidth(const Panel& p) const;  // twips
    void applyBevel(Panel& p);
    // After a change: the panels are placed again at once when the bar is shown, else when it
    // is shown or asked for a panel's place. `hintChanged`: the bar's size hint changes too.
    void relayout(bool hintChanged = true);
    void ensureLaidOut() const;
    void layOutPanels();

    std::vector<Panel> panels_;
    bool laidOut_ = false;
    int pressedPanel_ = 0;
};

}  // namespace velm
