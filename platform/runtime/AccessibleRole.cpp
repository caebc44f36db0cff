/*
 * Keeps what a screen reader should know about a widget in dynamic properties of that widget and
 * answers Qt's accessibility queries from them. The free functions write the properties.
 * accessibleControlFactory makes an AccessibleControl for a widget that has a role, and that
 * object reads the other properties anew at each query, so a later reading or press action shows
 * without a new interface. The role is passed in when the interface is made, so it has to be set
 * before that. A new reading is stored with setAccessibleReading first and then announced with
 * reportReadingChanged.
 */
#include "AccessibleRole.h"

#include "TApplication.h"
#include "platform/controls/NativeControl.h"

#include <QAccessibleWidget>

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kRoleProperty = "tintomatAccessibleRole";
constexpr const char* kHiddenProperty = "tintomatAccessibleHidden";
constexpr const char* kReadingProperty = "tintomatAccessibleReading";
constexpr const char* kReadingCountProperty = "tintomatAccessibleReadingCount";
constexpr const char* kPressProperty = "tintomatAccessiblePress";

// A widget with the role its control gave it, whose children are the
// widgets inside it that a screen reader should see. A control with a
// reading offers it as its text, and as a value that changes with each new
// reading, since Orca reads a focused stepper out on a change of its value
// and then speaks its text.
class AccessibleControl : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleValueInterface {
public:
    AccessibleControl(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // The text and value interfaces are offered only once a reading has been set, so a plain panel
    // does not pose as an empty text. The casts matter: the caller gets a void pointer, which must
    // point at the right one of the three base classes.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (hasReading() && type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (hasReading() && type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Count, child and index all come from parts(), so their numbering agrees as long as the
    // widget's children stay the same.
    int childCount() const override { return static_cast<int>(parts().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = parts();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // An interface whose object is no widget casts to null, which parts() never contains, so
        // the answer is -1.
        return static_cast<int>(parts().indexOf(qobject_cast<QWidget*>(child->object())));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value && hasReading())
            return reading();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        if (pressable())
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        // Only the press action of a pressable control is handled here; any other name goes to
        // Qt's own handling. The click runs through Application->Dispatch, as mouse clicks do, and
        // is dropped without a control or an Application.
        if (!pressable() || actionName != pressAction())
            return QAccessibleWidget::doAction(actionName);
        if (TControl* control = controlForWidget(widget()); control && Application)
            Application->Dispatch([control] { control->Click(); });
    }

    // The reading as a text that cannot be edited or selected.
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = reading();
        // A negative or too large end means the end of the reading, and the start is then held
        // between 0 and that end. For "Rot", offsets 1 and -1 become 1 and 3 and give "ot";
        // offsets 5 and 2 become 2 and 2 and give an empty text.
        if (endOffset < 0 || endOffset > all.size())
            endOffset = static_cast<int>(all.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(reading().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The number of readings so far: it tells a new reading from the last.
    QVariant currentValue() const override { return widget()->property(kReadingCountProperty); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return std::numeric_limits<int>::max(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    bool hasReading() const { return widget()->property(kReadingProperty).isValid(); }
    QString reading() const { return widget()->property(kReadingProperty).toString(); }
    bool pressable() const { return widget()->property(kPressProperty).toBool(); }

    QList<QWidget*> parts() const
    {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* part = qobject_cast<QWidget*>(object);
            // Windows that are children of the widget, such as a dialog, are no part of its
            // surface; helpers marked by hideFromAccessibility are left out too.
            if (part && !part->isWindow() && !part->property(kHiddenProperty).toBool())
                shown.append(part);
        }
        return shown;
    }
};

QAccessibleInterface* accessibleControlFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Null for a widget without a role lets Qt go on to the next factory, so other widgets keep
    // their usual interface.
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new AccessibleControl(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role)
{
    // Installed once, before any interface is asked for; later factories
    // come first, so this one is asked before Qt's own.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControlFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(kRoleProperty, static_cast<int>(role));
}

void hideFromAccessibility(QWidget& widget) { widget.setProperty(kHiddenProperty, true); }

bool setAccessibleReading(QWidget& widget, const QString& reading)
{
    const QVariant old = widget.property(kReadingProperty);
    // Validity is checked as well as the text, so a first reading counts even when it is empty. A
    // missing count reads as 0: setting "Rot", "Rot" and "Blau" in turn returns true, false and
    // true and leaves the count at 2.
    if (old.isValid() && old.toString() == reading)
        return false;
    widget.setProperty(kReadingProperty, reading);
    widget.setProperty(kReadingCountProperty, widget.property(kReadingCountProperty).toInt() + 1);
    return true;
}

QString accessibleReading(const QWidget& widget) { return widget.property(kReadingProperty).toString(); }

void reportReadingChanged(QWidget& widget)
{
    QAccessibleValueChangeEvent event(&widget, widget.property(kReadingCountProperty));
    QAccessible::updateAccessibility(&event);
}

void setAccessiblePressAction(QWidget& widget) { widget.setProperty(kPressProperty, true); }
