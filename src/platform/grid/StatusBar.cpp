/*
 * Keeps a row of numbered panels, each a child label, and works out where they stand from their
 * sizing rules. A setter that changes the layout ends in relayout(), which marks the places as out
 * of date and redoes them at once only while the bar is visible. Otherwise ensureLaidOut() does
 * the work when the bar is shown or a place is asked for, so code that reads actualLeft or
 * actualWidth has to call it first. Mouse and tool tip events come to the bar itself, which finds
 * the panel by position through panelAt().
 */
#include "platform/grid/StatusBar.h"

#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "platform/grid/VbKeys.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace velm {

namespace {

constexpr int kHeightTwips = 435;
constexpr int kTextMargin = 3;  // pixels between a panel's frame and its text

}  // namespace

StatusBar::StatusBar(int panelCount, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(Twips::toPixels(kHeightTwips));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A negative count gives a bar without panels. Each label made below has the bar as its Qt
    // parent, which deletes it.
    panels_.resize(static_cast<std::size_t>(std::max(0, panelCount)));
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        Panel& p = panels_[i];
        p.label = new QLabel(this);
        p.label->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        p.label->setTextFormat(Qt::PlainText);
        p.label->setMargin(kTextMargin);
        p.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The bar takes the mouse itself: clicks, presses and tool tips are asked by position.
        p.label->setAttribute(Qt::WA_TransparentForMouseEvents);
        applyBevel(p);
    }
    // The bar is not visible yet, so this only marks the places as out of date; no text is
    // measured here.
    relayout();
}

StatusBar::~StatusBar() = default;

// Panel numbers start at 1 and the vector at 0, so panel 1 is panels_[0]. Accessors that take a
// panel number come through here for the range check.
StatusBar::Panel& StatusBar::at(int panel)
{
    if (panel < 1 || panel > panelCount())
        throw VbError(vberr::SubscriptOutOfRange);
    return panels_[static_cast<std::size_t>(panel - 1)];
}

const StatusBar::Panel& StatusBar::at(int panel) const { return const_cast<StatusBar*>(this)->at(panel); }

QString StatusBar::text(int panel) const { return at(panel).text; }

void StatusBar::setText(int panel, const QString& text)
{
    Panel& p = at(panel);
    if (p.text == text)
        return;
    p.text = text;
    // Dropped under every sizing rule, since the panel may be switched to AutoSize::Contents later
    // and would then use the width of the old text.
    p.measured = -1;
    p.label->setText(text);
    // Only a panel sized by its text moves the others.
    if (p.autoSize == AutoSize::Contents)
        relayout();
}

QString StatusBar::toolTipText(int panel) const { return at(panel).toolTip; }

void StatusBar::setToolTipText(int panel, const QString& text)
{
    Panel& p = at(panel);
    p.toolTip = text;
    p.label->setToolTip(text);
}

bool StatusBar::panelVisible(int panel) const { return at(panel).visible; }

void StatusBar::setPanelVisible(int panel, bool visible)
{
    Panel& p = at(panel);
    if (p.visible == visible)
        return;
    p.visible = visible;
    relayout();
}

StatusBar::Bevel StatusBar::bevel(int panel) const { return at(panel).bevel; }

void StatusBar::setBevel(int panel, Bevel bevel)
{
    Panel& p = at(panel);
    if (p.bevel == bevel)
        return;
    p.bevel = bevel;
    p.measured = -1;  // the frame is part of the width
    applyBevel(p);
    relayout();
}

StatusBar::AutoSize StatusBar::autoSize(int panel) const { return at(panel).autoSize; }

void StatusBar::setAutoSize(int panel, AutoSize autoSize)
{
    Panel& p = at(panel);
    if (p.autoSize == autoSize)
        return;
    // The measured width stays valid: it depends on text, font and bevel, not on the sizing rule.
    p.autoSize = autoSize;
    relayout();
}

int StatusBar::minWidth(int panel) const { return at(panel).minWidth; }

void StatusBar::setMinWidth(int panel, int twips)
{
    Panel& p = at(panel);
    const int value = std::max(0, twips);
    if (p.minWidth == value)
        return;
    p.minWidth = value;
    relayout();
}

double StatusBar::panelWidth(int panel) const
{
    ensureLaidOut();
    const Panel& p = at(panel);
    return p.autoSize == AutoSize::None ? p.width : p.actualWidth;
}

void StatusBar::setPanelWidth(int panel, int twips)
{
    Panel& p = at(panel);
    const int value = std::max(0, twips);
    if (p.width == value)
        return;
    p.width = value;
    relayout();
}

double StatusBar::panelLeft(int panel) const
{
    ensureLaidOut();
    return at(panel).actualLeft;
}

// A panel owns its left edge but not its right one: with two visible panels of 1440 twips, x =
// 1440 belongs to panel 2. A panel of width 0 is never found, nor is the space behind the last
// panel.
int StatusBar::panelAt(double xTwips) const
{
    ensureLaidOut();
    for (int i = 1; i <= panelCount(); ++i) {
        const Panel& p = at(i);
        if (p.visible && xTwips >= p.actualLeft && xTwips < p.actualLeft + p.actualWidth)
            return i;
    }
    return 0;
}

QLabel* StatusBar::panelLabel(int panel) const
{
    ensureLaidOut();
    return at(panel).label;
}

QSize StatusBar::sizeHint() const
{
    // Follows the width rules of layOutPanels() but counts springs at their minimum, so the hint
    // does not depend on the bar's present width.
    double total = 0;
    for (const Panel& p : panels_)
        if (p.visible)
            total += p.autoSize == AutoSize::Contents ? std::max<double>(p.minWidth, contentsWidth(p))
                   : p.autoSize == AutoSize::Spring   ? p.minWidth
                                                      : p.width;
    return {Twips::toPixels(total), Twips::toPixels(kHeightTwips)};
}

// Width 0 lets a layout make the bar narrower than its panels.
QSize StatusBar::minimumSizeHint() const { return {0, Twips::toPixels(kHeightTwips)}; }

double StatusBar::contentsWidth(const Panel& p) const
{
    if (p.measured < 0) {
        const int frame = p.label->frameWidth();
        // A text 50 pixels wide in a frame of 1 needs 50 + 2 * (1 + 3) + 2 = 60 pixels, which is
        // 900 twips.
        const int px = fontMetrics().horizontalAdvance(p.text) + 2 * (frame + kTextMargin) + 2;
        p.measured = Twips::fromPixels(px);
    }
    return p.measured;
}

void StatusBar::applyBevel(Panel& p)
{
    switch (p.bevel) {
    case Bevel::None: p.label->setFrameStyle(QFrame::NoFrame); break;
    case Bevel::Inset: p.label->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case Bevel::Raised: p.label->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
    p.label->setLineWidth(1);
}

void StatusBar::relayout(bool hintChanged)
{
    // Cleared even when the bar is hidden, so that the next ensureLaidOut() places the panels
    // anew.
    laidOut_ = false;
    if (hintChanged)
        updateGeometry();
    if (isVisible())
        layOutPanels();
}

void StatusBar::ensureLaidOut() const
{
    if (!laidOut_)
        const_cast<StatusBar*>(this)->layOutPanels();
}

void StatusBar::layOutPanels()
{
    // Set before the work, so that an ensureLaidOut() arriving during the pass does not start
    // another one.
    laidOut_ = true;
    // Widths first: fixed and grown-to-text panels, springs at their minimum; then the width
    // left over goes to the springs in equal shares.
    const double total = Twips::fromPixels(width());
    double used = 0;
    int springs = 0;
    for (Panel& p : panels_) {
        switch (p.autoSize) {
        case AutoSize::None: p.actualWidth = p.width; break;
        case AutoSize::Contents: p.actualWidth = std::max<double>(p.minWidth, contentsWidth(p)); break;
        case AutoSize::Spring: p.actualWidth = p.minWidth; break;
        }
        if (p.visible) {
            used += p.actualWidth;
            if (p.autoSize == AutoSize::Spring)
                ++springs;
        }
    }
    // In a bar of 6000 twips, a fixed panel of 1440 and two springs with a minimum of 600 use
    // 2640; each spring gets (6000 - 2640) / 2 = 1680 more and ends at 2280. Without spare width
    // the springs keep their minimum and the last panels may run past the bar's edge.
    if (springs > 0 && total > used) {
        const double share = (total - used) / springs;
        for (Panel& p : panels_)
            if (p.visible && p.autoSize == AutoSize::Spring)
                p.actualWidth += share;
    }
    // The labels are touched only where they change.
    double x = 0;
    for (Panel& p : panels_) {
        p.actualLeft = x;
        if (!p.visible) {
            if (!p.label->isHidden())
                p.label->hide();
            continue;
        }
        // Both edges come from the running position, not from a rounded width, so one panel's
        // right edge is the next one's left edge and rounding leaves no gap.
        const int l = Twips::toPixels(x);
        const int r = Twips::toPixels(x + p.actualWidth);
        const QRect place(l, 0, std::max(0, r - l), height());
        if (p.label->geometry() != place)
            p.label->setGeometry(place);
        // isHidden() tells the label's own state; isVisible() would also be false whenever the bar
        // itself is not shown.
        if (p.label->isHidden())
            p.label->show();
        x += p.actualWidth;
    }
}

bool StatusBar::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int panel = panelAt(Twips::fromPixels(help->pos().x()));
        const QString tip = panel ? toolTipText(panel) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Handled here even without a tip, so that QWidget does not show a tool tip of its own.
        return true;
    }
    return QWidget::event(e);
}

void StatusBar::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    ensureLaidOut();
}

void StatusBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The size hint does not depend on the bar's width, so the parent layout need not be told.
    relayout(false);
}

void StatusBar::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        // Font and style both enter the measured widths, so each panel is measured again when next
        // needed.
        for (const Panel& p : panels_)
            p.measured = -1;
        relayout();
    }
}

void StatusBar::mousePressEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    // Stored before MouseDown goes out, so the panel is judged by the places at the time of the
    // press, even if a handler moves panels. A press of another button sets 0 and so cancels a
    // click in progress.
    pressedPanel_ = e->button() == Qt::LeftButton ? panelAt(Twips::fromPixels(pos.x())) : 0;
    emit MouseDown(vbButton(e->button()), vbShift(e->modifiers()), static_cast<float>(Twips::fromPixels(pos.x())),
                   static_cast<float>(Twips::fromPixels(pos.y())));
}

void StatusBar::mouseReleaseEvent(QMouseEvent* e)
{
    const int pressed = pressedPanel_;
    // Cleared on release of any button, so one press gives at most one click. A press on panel 2
    // released over panel 3 gives none.
    pressedPanel_ = 0;
    if (e->button() != Qt::LeftButton || pressed == 0)
        return;
    if (panelAt(Twips::fromPixels(e->position().x())) == pressed)
        emit PanelClick(pressed);
}

}  // namespace velm
