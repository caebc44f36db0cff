#pragma once

// Where a slider's style draws its thumb, so that a test can press on it or
// beside it as a user would, whatever the style's geometry.

#include <QRect>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

inline QRect thumbOf(const QSlider& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
}
