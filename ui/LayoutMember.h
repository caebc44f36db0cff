/*
 * Turns a pointer to one of the window's members into the MemberSlot a layout row carries. The
 * class the member points to is read from its type; it decides the row's ObjectKind and is the
 * class the slot's function creates, so both come from one declaration.
 */
#pragma once

#include "LayoutRow.h"
#include "FormTintomat.h"

#include <type_traits>

// The kind of object each member class holds, so that a row's kind follows
// from its member and the two cannot disagree.
template <class Object>
consteval ObjectKind kindOf()
{
    // The comparison is exact: a class derived from TLabel is no Label here and needs its own
    // branch. The last assertion depends on Object, so it fires only when no branch matched.
    if constexpr (std::is_same_v<Object, TLabel>)
        return ObjectKind::Label;
    else if constexpr (std::is_same_v<Object, TImage>)
        return ObjectKind::Image;
    else if constexpr (std::is_same_v<Object, TPaintBox>)
        return ObjectKind::PaintBox;
    else if constexpr (std::is_same_v<Object, TPanel>)
        return ObjectKind::Panel;
    else if constexpr (std::is_same_v<Object, TGroupBox>)
        return ObjectKind::GroupBox;
    else if constexpr (std::is_same_v<Object, TEdit>)
        return ObjectKind::Edit;
    else if constexpr (std::is_same_v<Object, TSpeedButton>)
        return ObjectKind::SpeedButton;
    else if constexpr (std::is_same_v<Object, TUpDown>)
        return ObjectKind::UpDown;
    else if constexpr (std::is_same_v<Object, TTrackBar>)
        return ObjectKind::TrackBar;
    else if constexpr (std::is_same_v<Object, TColorDialog>)
        return ObjectKind::ColorDialog;
    else if constexpr (std::is_same_v<Object, TTimer>)
        return ObjectKind::Timer;
    else if constexpr (std::is_same_v<Object, TXPManifest>)
        return ObjectKind::Manifest;
    else
        static_assert(sizeof(Object) == 0, "the layout table has no kind for this member's class");
}

template <class MemberPointer>
struct MemberObject;

// For a member declared as TEdit*, type is TEdit. A member that is no pointer finds only the
// undefined primary template and does not compile.
template <class Object>
struct MemberObject<Object* TFormTintomat::*> {
    using type = Object;
};

// The slot of one of the window's members: `member<&TFormTintomat::hexRed>()`.
template <auto Member>
constexpr MemberSlot member()
{
    using Object = typename MemberObject<decltype(Member)>::type;
    // Member is a template argument, so the lambda captures nothing and converts to the plain
    // function pointer create. Each member yields its own function, and firstSharedMember compares
    // those addresses.
    return {kindOf<Object>(), [](TFormTintomat& form) -> TComponent* {
                auto* object = new Object(&form);
                form.*Member = object;
                return object;
            }};
}
