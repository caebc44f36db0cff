#include "private/AccessibleRole.h"

#include <QAccessibleWidget>

namespace {

constexpr const char* kRoleProperty = "tintomatAccessibleRole";
constexpr const char* kHiddenProperty = "tintomatAccessibleHidden";

// A widget with the role its control gave it, whose children are the
// widgets inside it that a screen reader should see.
class AccessibleControl : public QAccessibleWidget {
public:
    AccessibleControl(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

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
        return static_cast<int>(parts().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> parts() const
    {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* part = qobject_cast<QWidget*>(object);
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
