#include "FontFitting.h"

#include "TForm.h"
#include "TLabel.h"
#include "private/NativeControl.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNarrowestStretch = 50;
constexpr std::size_t kWidestKept = 3;
// Qt's line edit keeps this much space between its frame and its text on
// either side.
constexpr qreal kLineEditMargin = 2;
// It scrolls its text once the caret after it would stand on the last
// column or beyond; the program's writes leave the caret there.
constexpr qreal kCaretWidth = 1;

// The width in which a line edit shows its text without scrolling it.
qreal editTextRoom(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
    return contents.width() - 2 * kLineEditMargin - kCaretWidth;
}

bool overlapsVertically(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

// A label grows from its left edge, or from its right one when it is
// right-justified, until it meets a sibling beside it or its parent's edge.
qreal labelRoom(const QLabel& label)
{
    const QRect own = label.geometry();
    const bool growsLeft = label.alignment() & Qt::AlignRight;
    int limit = growsLeft ? 0 : label.parentWidget()->width();
    for (const QObject* child : label.parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (!sibling || sibling == &label || sibling->isHidden() || !overlapsVertically(own, sibling->geometry()))
            continue;
        const QRect other = sibling->geometry();
        if (growsLeft && other.right() < own.right())
            limit = std::max(limit, other.right() + 1);
        else if (!growsLeft && other.left() > own.left())
            limit = std::min(limit, other.left());
    }
    return growsLeft ? own.right() + 1 - limit : limit - own.left();
}

// How wide a text is on the screen: its advance, as a line edit rounds it
// to place the caret after it, or its ink where that reaches further.
qreal shownWidth(const QFontMetricsF& metrics, const QString& text)
{
    return std::max<qreal>(std::round(metrics.horizontalAdvance(text)), metrics.tightBoundingRect(text).right());
}

struct Fit {
    qreal room = 0;
    std::vector<QString> texts;
};

bool fits(const QFont& font, const std::vector<Fit>& fits)
{
    const QFontMetricsF metrics(font);
    for (const Fit& fit : fits)
        for (const QString& text : fit.texts)
            if (shownWidth(metrics, text) > fit.room)
                return false;
    return true;
}

qreal summedAdvances(const QFontMetricsF& metrics, const QString& text)
{
    qreal sum = 0;
    for (const QChar character : text)
        sum += metrics.horizontalAdvance(character);
    return sum;
}

void keepWidest(std::vector<QString>& texts, const QFontMetricsF& metrics)
{
    if (texts.size() <= kWidestKept)
        return;
    std::vector<std::pair<qreal, QString>> ranked;
    ranked.reserve(texts.size());
    for (QString& text : texts)
        ranked.emplace_back(summedAdvances(metrics, text), std::move(text));
    std::partial_sort(ranked.begin(), ranked.begin() + kWidestKept, ranked.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    texts.clear();
    for (std::size_t i = 0; i < kWidestKept; ++i)
        texts.push_back(std::move(ranked[i].second));
}

std::vector<Fit> fitsOf(const std::vector<TShownTexts>& shown)
{
    std::vector<Fit> result;
    for (const TShownTexts& entry : shown) {
        QWidget* widget = entry.control->native().widget;
        Fit fit;
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            fit.room = editTextRoom(*edit);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            fit.room = labelRoom(*label);
        } else {
            continue;
        }
        for (const String& text : entry.texts)
            fit.texts.push_back(QString::fromStdString(text));
        result.push_back(std::move(fit));
    }
    return result;
}

} // namespace

void FitFontToTexts(TForm& form, const std::vector<TShownTexts>& shown)
{
    QWidget* window = form.native().widget;
    QFont font = window->font();
    std::vector<Fit> needed = fitsOf(shown);
    const QFontMetricsF metrics(font);
    // Narrowing the face scales every text alike, so the widest few of each
    // control stand for all of its texts, and the tightest room tells where
    // to start looking. The widest are found by their characters' advances,
    // which are quick to add up, and then measured whole.
    qreal ratio = 1;
    for (Fit& fit : needed) {
        keepWidest(fit.texts, metrics);
        for (const QString& text : fit.texts)
            ratio = std::min(ratio, fit.room / std::max<qreal>(1, shownWidth(metrics, text)));
    }
    if (ratio >= 1 && fits(font, needed))
        return;
    for (int stretch = std::min(99, static_cast<int>(100 * ratio) + 1); stretch >= kNarrowestStretch; --stretch) {
        font.setStretch(stretch);
        if (fits(font, needed))
            break;
    }
    window->setFont(font);
    for (const TShownTexts& entry : shown)
        if (auto* label = dynamic_cast<TLabel*>(const_cast<TControl*>(entry.control)))
            label->AdjustSize();
}
