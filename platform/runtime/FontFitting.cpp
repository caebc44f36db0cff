#include "FontFitting.h"

#include "platform/controls/TForm.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/NativeControl.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <limits>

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

// The smallest share of its room any text leaves: 1 or more when all fit.
qreal tightestFit(const QFont& font, const std::vector<Fit>& fits)
{
    const QFontMetricsF metrics(font);
    qreal tightest = std::numeric_limits<qreal>::max();
    for (const Fit& fit : fits)
        for (const QString& text : fit.texts)
            tightest = std::min(tightest, fit.room / std::max<qreal>(1, shownWidth(metrics, text)));
    return tightest;
}

// A text that leaves this much more of its room than the tightest one in the
// normal face cannot become the tightest in a narrower one: narrowing scales
// every text nearly alike, and hinting moves a width by a pixel or so.
constexpr qreal kCloseToTightest = 1.25;

// Measures every text once in the normal face and keeps only those close
// enough to the tightest to decide the narrowed face; returns the tightest
// share, as tightestFit does.
qreal keepCloseToTightest(const QFont& font, std::vector<Fit>& fits)
{
    const QFontMetricsF metrics(font);
    std::vector<std::vector<qreal>> shares;
    qreal tightest = std::numeric_limits<qreal>::max();
    for (const Fit& fit : fits) {
        std::vector<qreal>& own = shares.emplace_back();
        for (const QString& text : fit.texts) {
            own.push_back(fit.room / std::max<qreal>(1, shownWidth(metrics, text)));
            tightest = std::min(tightest, own.back());
        }
    }
    std::vector<Fit> close;
    for (std::size_t i = 0; i < fits.size(); ++i) {
        Fit kept{fits[i].room, {}};
        for (std::size_t j = 0; j < fits[i].texts.size(); ++j)
            if (shares[i][j] < tightest * kCloseToTightest)
                kept.texts.push_back(std::move(fits[i].texts[j]));
        if (!kept.texts.empty())
            close.push_back(std::move(kept));
    }
    fits = std::move(close);
    return tightest;
}

// Several controls take the same texts; each is added up once.
class SummedAdvances {
public:
    explicit SummedAdvances(const QFont& font) : metrics_(font) {}

    qreal of(const QString& text)
    {
        const auto known = sums_.constFind(text);
        if (known != sums_.constEnd())
            return *known;
        qreal sum = 0;
        for (const QChar character : text)
            sum += advanceOf(character);
        sums_.insert(text, sum);
        return sum;
    }

private:
    // The texts are mostly digits and a few letters: each is measured once.
    qreal advanceOf(QChar character)
    {
        const auto known = characters_.constFind(character);
        if (known != characters_.constEnd())
            return *known;
        return *characters_.insert(character, metrics_.horizontalAdvance(character));
    }

    QFontMetricsF metrics_;
    QHash<QString, qreal> sums_;
    QHash<QChar, qreal> characters_;
};

void keepWidest(std::vector<QString>& texts, SummedAdvances& advances)
{
    if (texts.size() <= kWidestKept)
        return;
    std::vector<std::pair<qreal, QString>> ranked;
    ranked.reserve(texts.size());
    for (QString& text : texts)
        ranked.emplace_back(advances.of(text), std::move(text));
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
    // Narrowing the face scales every text alike, so the widest few of each
    // control stand for all of its texts. They are found by their
    // characters' advances, which are quick to add up, and then measured
    // whole.
    SummedAdvances advances(font);
    for (Fit& fit : needed)
        keepWidest(fit.texts, advances);
    qreal tightest = keepCloseToTightest(font, needed);
    if (tightest >= 1)
        return;
    // Each try narrows by the share the tightest text still needs, measured
    // anew in the narrowed face, where hinting and the choice of a condensed
    // face make widths follow the stretch only roughly.
    int stretch = 100;
    while (tightest < 1 && stretch > kNarrowestStretch) {
        stretch = std::clamp(static_cast<int>(stretch * tightest), kNarrowestStretch, stretch - 1);
        font.setStretch(stretch);
        tightest = tightestFit(font, needed);
    }
    window->setFont(font);
    for (const TShownTexts& entry : shown)
        if (auto* label = dynamic_cast<TLabel*>(const_cast<TControl*>(entry.control)))
            label->AdjustSize();
}
